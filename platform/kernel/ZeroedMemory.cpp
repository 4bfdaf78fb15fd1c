#include "platform/kernel/ZeroedMemory.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

// Under AddressSanitizer every buffer comes from calloc, where a read past its end is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

bool FromHeap(std::size_t bytes) { return kSanitized || bytes < kPageMappedBytes; }

std::size_t PageRounded(std::size_t bytes)
{
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace

void* AllocateZeroed(std::size_t bytes) noexcept
{
    if (FromHeap(bytes)) return std::calloc(bytes == 0 ? 1 : bytes, 1);
    // Map one huge page more than needed and trim both ends, so the buffer starts on a huge-page
    // boundary; the unused ends go back at once.
    const std::size_t size = PageRounded(bytes);
    if (size > SIZE_MAX - kPageMappedBytes) return nullptr;
    void* mapped = ::mmap(nullptr, size + kPageMappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kPageMappedBytes - 1) & ~std::uintptr_t{kPageMappedBytes - 1};
    if (aligned > start) ::munmap(mapped, aligned - start);
    const std::uintptr_t end = start + size + kPageMappedBytes;
    if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    // Advice only: without huge pages the buffer simply has small ones.
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreeZeroed(void* p, std::size_t bytes) noexcept
{
    if (p == nullptr) return;
    if (FromHeap(bytes)) std::free(p);
    else ::munmap(p, PageRounded(bytes));
}

}  // namespace platform
