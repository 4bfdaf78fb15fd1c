// Movable global memory blocks. A block "moves" only on re-allocation, and only while it is
// unlocked, which is exactly the guarantee a movable block gives its users. Every block starts
// zeroed (zero-filled memory costs nothing extra), so GMEM_ZEROINIT only matters when one grows.
#include "platform/Handles.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/ZeroedMemory.h"

#include <algorithm>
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
    ~Block() { platform::FreeZeroed(data, size); }
};

platform::HandleTable<Block, HGLOBAL>& Blocks()
{
    static platform::HandleTable<Block, HGLOBAL> table;
    return table;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, DWORD dwBytes)
{
    void* data = platform::AllocateZeroed(dwBytes);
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
    if (block->size < platform::kPageMappedBytes && dwBytes < platform::kPageMappedBytes) {
        void* data = std::realloc(block->data, dwBytes == 0 ? 1 : dwBytes);
        if (data == nullptr) return nullptr;
        if ((uFlags & GMEM_ZEROINIT) != 0 && dwBytes > block->size)
            std::memset(static_cast<char*>(data) + block->size, 0, dwBytes - block->size);
        block->data = data;
    } else {
        // A large block moves into fresh zeroed memory: only the bytes it keeps are copied.
        void* data = platform::AllocateZeroed(dwBytes);
        if (data == nullptr) return nullptr;
        std::memcpy(data, block->data, std::min(block->size, dwBytes));
        platform::FreeZeroed(block->data, block->size);
        block->data = data;
    }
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
