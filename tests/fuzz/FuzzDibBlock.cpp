// libFuzzer: CreateDIBitmapBounded over a raw block, then StretchBlt of the result. The first two
// bytes say how much of the rest is the header and colour table; header and bits go into heap
// blocks of exactly their size, so that a read past either is an error.
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const std::size_t split = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
    const std::size_t bitsSize = size - 2 - split;
    if (split >= 12) {
        // As in the reader's fuzz target: only pictures of up to a quarter of a megapixel.
        std::int32_t w, h;
        std::memcpy(&w, data + 2 + 4, 4);
        std::memcpy(&h, data + 2 + 8, 4);
        if (std::llabs(std::int64_t{w}) * std::llabs(std::int64_t{h}) > (std::int64_t{1} << 18)) return 0;
    }
    auto info = std::make_unique<std::uint8_t[]>(split);
    auto bits = std::make_unique<std::uint8_t[]>(bitsSize);
    std::memcpy(info.get(), data + 2, split);
    std::memcpy(bits.get(), data + 2 + split, bitsSize);

    const HDC screen = GetDC(nullptr);
    const HBITMAP hbm = CreateDIBitmapBounded(screen, reinterpret_cast<const BITMAPINFO*>(info.get()),
                                              static_cast<DWORD>(split), CBM_INIT, bits.get(),
                                              static_cast<DWORD>(bitsSize), DIB_RGB_COLORS);
    if (hbm != nullptr) {
        BITMAP bm{};
        GetObject(hbm, sizeof bm, &bm);
        const HDC from = CreateCompatibleDC(screen);
        const HDC to = CreateCompatibleDC(screen);
        const HBITMAP small = CreateBitmap(7, 5, 1, 32, nullptr);
        SelectObject(from, hbm);
        SelectObject(to, small);
        // Shrink or enlarge into the frame, then mirrored and half outside it.
        StretchBlt(to, 0, 0, 7, 5, from, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        StretchBlt(to, 9, -2, -12, 9, from, 1, 1, bm.bmWidth, bm.bmHeight, SRCCOPY);
        DeleteDC(from);
        DeleteDC(to);
        DeleteObject(small);
        DeleteObject(hbm);
    }
    ReleaseDC(nullptr, screen);
    if (GdiObjectCount() != 0 || DeviceContextCount() != 0) std::abort();
    return 0;
}
