#!/usr/bin/env bash
# Runs one fuzz target for ZELMAR_FUZZ_SECONDS (default 10) over a fresh corpus that grows from the
# generated seeds. Fails when the target finds a crash, a leak or a sanitizer report.
# usage: run-fuzzer.sh FUZZER SEEDER file|block WORKDIR
set -euo pipefail
fuzzer=$1 seeder=$2 kind=$3 work=$4
seconds=${ZELMAR_FUZZ_SECONDS:-10}
rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
"$seeder" "$kind" "$work/seeds"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/corpus" "$work/seeds"
