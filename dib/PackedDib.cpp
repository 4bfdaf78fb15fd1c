/*
 * Works out the layout of a packed bitmap block from its header and hands the block to the
 * platform to make a device bitmap. The colour count gives the table size, and header size plus
 * table size gives the offset of the bits, so ColorCount and ColorTableBytes have to agree on the
 * header's form. Both functions that take a handle lock the block while they read it and unlock it
 * before returning.
 */
#include "dib/PackedDib.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies the value out byte by byte, so the address needs no alignment. The caller guarantees that
// offset + sizeof(T) bytes can be read.
template <class T>
T Field(const void* base, std::size_t offset)
{
    T v;
    std::memcpy(&v, static_cast<const BYTE*>(base) + offset, sizeof v);
    return v;
}

bool IsCoreHeader(const void* lpHeader) { return Field<DWORD>(lpHeader, 0) == sizeof(BITMAPCOREHEADER); }

WORD ColorsOfBitCount(WORD bitCount)
{
    switch (bitCount) {
    case 1: return 2;
    case 2: return 4;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

// A used-colour count beyond what the bit count can index is no reason for a larger table.
DWORD IndexableBound(WORD bitCount)
{
    // kMaxColorEntries is (65535 - 12) / 4 = 16380. 13 bits index 8192 entries, but 14 would index
    // 16384, so from there on the constant is the bound; this also keeps the shift in range for 32
    // bits and more.
    return bitCount < 14 ? std::min<DWORD>(DWORD{1} << bitCount, kMaxColorEntries) : kMaxColorEntries;
}

}  // namespace

WORD ColorCount(const void* lpHeader)
{
    if (IsCoreHeader(lpHeader)) return ColorsOfBitCount(Field<WORD>(lpHeader, offsetof(BITMAPCOREHEADER, bcBitCount)));
    const auto bitCount = Field<WORD>(lpHeader, offsetof(BITMAPINFOHEADER, biBitCount));
    const auto used = Field<DWORD>(lpHeader, offsetof(BITMAPINFOHEADER, biClrUsed));
    // With 8 bits, a biClrUsed of 1000 becomes 256. The bound of 16380 means the cast loses
    // nothing.
    if (used != 0) return static_cast<WORD>(std::min(used, IndexableBound(bitCount)));
    return ColorsOfBitCount(bitCount);
}

WORD ColorTableBytes(const void* lpHeader)
{
    const WORD n = ColorCount(lpHeader);
    if (IsCoreHeader(lpHeader)) return static_cast<WORD>(n * sizeof(RGBTRIPLE));
    const bool masks = Field<DWORD>(lpHeader, offsetof(BITMAPINFOHEADER, biCompression)) == BI_BITFIELDS;
    // At most 16380 x 4 + 12 = 65532, which still fits a WORD.
    return static_cast<WORD>(n * sizeof(RGBQUAD) + (masks ? 3 * sizeof(DWORD) : 0));
}

std::uint64_t ImageBytes(const BITMAPINFOHEADER& header)
{
    if (header.biWidth <= 0) return 0;
    // Widened before the sign change, because the lowest 32-bit height has no positive 32-bit
    // counterpart.
    const std::uint64_t rows = header.biHeight < 0 ? -std::int64_t{header.biHeight} : header.biHeight;
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 units, so
    // 32 bytes.
    return ((static_cast<std::uint64_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4 * rows;
}

BOOL CopyDibHeader(HGLOBAL hDib, BITMAPINFOHEADER* lpHeader)
{
    if (hDib == nullptr || lpHeader == nullptr || GlobalSize(hDib) < sizeof(BITMAPINFOHEADER)) return FALSE;
    const void* block = GlobalLock(hDib);
    if (block == nullptr) return FALSE;
    std::memcpy(lpHeader, block, sizeof *lpHeader);
    GlobalUnlock(hDib);
    // After a core header, the bytes at these offsets are not biSizeImage and biClrUsed, so the
    // copy is left as read.
    if (!IsCoreHeader(lpHeader)) {
        if (lpHeader->biSizeImage == 0)
            lpHeader->biSizeImage = static_cast<DWORD>(std::min<std::uint64_t>(ImageBytes(*lpHeader), 0xFFFFFFFF));
        if (lpHeader->biClrUsed == 0) lpHeader->biClrUsed = ColorCount(lpHeader);
    }
    return TRUE;
}

HBITMAP CreateDeviceBitmap(HGLOBAL hDib)
{
    const DWORD size = GlobalSize(hDib);
    const auto* block = static_cast<const BYTE*>(GlobalLock(hDib));
    if (block == nullptr) return nullptr;
    if (size < sizeof(BITMAPINFOHEADER)) {
        GlobalUnlock(hDib);
        return nullptr;
    }
    // The bits begin after the header and the colour table; the platform gets the block's extent.
    const std::uint64_t offset = std::uint64_t{Field<DWORD>(block, 0)} + ColorTableBytes(block);
    // The header size comes from the block itself and may exceed it. Clamping keeps size -
    // infoBytes from wrapping round; such a block is passed on with 0 bytes of bits.
    const auto infoBytes = static_cast<DWORD>(std::min<std::uint64_t>(offset, size));

    const HDC hdc = GetDC(nullptr);
    if (hdc == nullptr) {
        GlobalUnlock(hDib);
        return nullptr;
    }
    const HBITMAP hBitmap = CreateDIBitmapBounded(hdc, reinterpret_cast<const BITMAPINFO*>(block), infoBytes,
                                                  CBM_INIT, block + infoBytes, size - infoBytes, DIB_RGB_COLORS);
    ReleaseDC(nullptr, hdc);
    GlobalUnlock(hDib);
    return hBitmap;
}
