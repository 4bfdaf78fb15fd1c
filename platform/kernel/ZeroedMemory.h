// Zero-filled memory for the platform's buffers, large ones above all (picture bits, global blocks
// that hold a picture). From 2 MiB on, a buffer is whole pages mapped from the system and marked
// for transparent huge pages: it is zero without a pass over it, and its first touch costs a few
// faults instead of one per 4 KiB page. Smaller buffers come from calloc. Internal to platform/.
#pragma once

#include <cstddef>

namespace platform {

inline constexpr std::size_t kPageMappedBytes = std::size_t{2} << 20;

// Null when the memory is refused. A size of 0 is valid.
void* AllocateZeroed(std::size_t bytes) noexcept;
// `bytes` is the size the buffer was allocated with.
void FreeZeroed(void* p, std::size_t bytes) noexcept;

}  // namespace platform
