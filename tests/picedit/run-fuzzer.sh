#!/usr/bin/env bash
# Runs the picture edit fuzz target for ZELMAR_FUZZ_SECONDS (default 10) over a fresh corpus that
# grows from a few seeds. Fails when the target aborts or a sanitizer reports.
# usage: run-fuzzer.sh FUZZER WORKDIR
set -euo pipefail
fuzzer=$1 work=$2
seconds=${ZELMAR_FUZZ_SECONDS:-10}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
# A mask, then steps: characters, keys, selections, clipboard text, pastes, undo.
printf '(999) 999-9999\0000500051\0011\0020\0030\0030\0032\0034' > "$work/seeds/phone"
printf '/9/A-99-AA\0000a\0009\0011\0036\0022\00405ab12\0032\0072' > "$work/seeds/escapes"
printf 'UULLXN\000\0042\000qQ\0032\0011\0061\0031\0034\0090\0030' > "$work/seeds/classes"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../../scripts/lsan.supp}
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=2048 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/corpus" "$work/seeds"
