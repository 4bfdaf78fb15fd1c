// Movable global memory blocks over the C heap. A block "moves" only on re-allocation, and only
// while it is unlocked, which is exactly the guarantee a movable block gives its users.
#include "platform/Handles.h"
#include "platform/kernel/Kernel.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Block {
    void* data = nullptr;
    DWORD size = 0;
    unsigned locks = 0;

    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() { std::free(data); }
};

platform::HandleTable<Block, HGLOBAL>& Blocks()
{
    static platform::HandleTable<Block, HGLOBAL> table;
    return table;
}

// malloc(0) may return null; every block gets at least one byte so a zero-byte block is valid.
void* Allocate(DWORD bytes, bool zero)
{
    const std::size_t n = bytes == 0 ? 1 : bytes;
    return zero ? std::calloc(n, 1) : std::malloc(n);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes)
{
    void* data = Allocate(dwBytes, (uFlags & GMEM_ZEROINIT) != 0);
    if (data == nullptr) return nullptr;
    auto block = std::make_unique<Block>();
    block->data = data;
    block->size = dwBytes;
    return Blocks().Add(std::move(block));
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, DWORD dwBytes, UINT uFlags)
{
    Block* block = Blocks().Find(hMem);
    if (block == nullptr || block->locks != 0) return nullptr;
    void* data = std::realloc(block->data, dwBytes == 0 ? 1 : dwBytes);
    if (data == nullptr) return nullptr;
    if ((uFlags & GMEM_ZEROINIT) != 0 && dwBytes > block->size)
        std::memset(static_cast<char*>(data) + block->size, 0, dwBytes - block->size);
    block->data = data;
    block->size = dwBytes;
    return hMem;
}

void* GlobalLock(HGLOBAL hMem)
{
    Block* block = Blocks().Find(hMem);
    if (block == nullptr) return nullptr;
    ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    Block* block = Blocks().Find(hMem);
    if (block == nullptr || block->locks == 0) return FALSE;
    return --block->locks != 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    return Blocks().Remove(hMem) ? nullptr : hMem;
}

DWORD GlobalSize(HGLOBAL hMem)
{
    const Block* block = Blocks().Find(hMem);
    return block == nullptr ? 0 : block->size;
}

std::size_t GlobalBlockCount() { return Blocks().Count(); }
