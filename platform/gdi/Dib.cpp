// CreateDIBitmap: device-independent bitmaps into device bitmaps of the display format. Both entry
// points come down to one conversion over bounded spans, so nothing is read past what it is given.
#include "platform/gdi/DibDecode.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform::gdi {
namespace {

constexpr std::size_t kMaskBytes = 3 * sizeof(DWORD);

bool Supported(int bitCount, DWORD compression)
{
    switch (compression) {
    case BI_RGB:
        return bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
               bitCount == 24 || bitCount == 32;
    case BI_RLE8: return bitCount == 8;
    case BI_RLE4: return bitCount == 4;
    case BI_BITFIELDS: return bitCount == 16 || bitCount == 32;
    default: return false;
    }
}

bool Compressed(DWORD compression) { return compression == BI_RLE4 || compression == BI_RLE8; }

// Colour-table entries that a picture of this depth can index.
std::uint64_t IndexableColors(const BITMAPINFOHEADER& h) { return h.biBitCount <= 8 ? 1u << h.biBitCount : 0; }

// Entries that the header says follow it: biClrUsed, or all that the depth can index.
std::uint64_t DeclaredColors(const BITMAPINFOHEADER& h)
{
    return h.biClrUsed != 0 ? h.biClrUsed : IndexableColors(h);
}

// Checks the header and prepares the palette or channels; nullopt for what is not converted.
std::optional<dib::Format> Describe(const BITMAPINFOHEADER& h, std::span<const BYTE> colours)
{
    if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || !Supported(h.biBitCount, h.biCompression))
        return std::nullopt;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<LONG>::min()) return std::nullopt;
    const auto rows = static_cast<std::uint64_t>(h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight);
    if (static_cast<std::uint64_t>(h.biWidth) * rows * 4 > kMaxBitmapBytes) return std::nullopt;

    dib::Format f;
    f.width = h.biWidth;
    f.height = static_cast<int>(rows);
    f.topDown = h.biHeight < 0;
    f.bitCount = h.biBitCount;
    f.compression = h.biCompression;

    std::span<const BYTE> table = colours;
    if (h.biCompression == BI_BITFIELDS) {
        if (colours.size() < kMaskBytes) return std::nullopt;
        DWORD masks[3];
        std::memcpy(masks, colours.data(), kMaskBytes);
        for (const DWORD m : masks)
            if (!dib::Channel::IsContiguous(m) || (h.biBitCount == 16 && m > 0xFFFF)) return std::nullopt;
        f.red = dib::Channel(masks[0]);
        f.green = dib::Channel(masks[1]);
        f.blue = dib::Channel(masks[2]);
        f.plain32 = h.biBitCount == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
        table = colours.subspan(kMaskBytes);
    } else if (h.biBitCount == 16) {
        f.red = dib::Channel(0x7C00);
        f.green = dib::Channel(0x03E0);
        f.blue = dib::Channel(0x001F);
    } else if (h.biBitCount == 32) {
        f.plain32 = true;
    }

    // Only the entries that are there and that an index can reach; the rest stay black.
    const std::size_t entries = static_cast<std::size_t>(
        std::min({DeclaredColors(h), IndexableColors(h), static_cast<std::uint64_t>(table.size() / sizeof(RGBQUAD))}));
    for (std::size_t i = 0; i < entries; ++i) {
        const BYTE* q = table.data() + i * sizeof(RGBQUAD);
        f.palette[i] = dib::MakePixel(q[2], q[1], q[0]);
    }
    dib::PrepareBytePixels(f);
    return f;
}

HBITMAP Convert(HDC hdc, const BITMAPINFOHEADER& h, std::span<const BYTE> colours, DWORD init,
                std::span<const BYTE> bits, UINT usage)
{
    if (FindDC(hdc) == nullptr || usage != DIB_RGB_COLORS) return nullptr;
    const std::optional<dib::Format> format = Describe(h, colours);
    if (!format) return nullptr;
    std::optional<Bitmap> bitmap = MakeBitmap(format->width, format->height, kDisplayBitsPixel);
    if (!bitmap) return nullptr;
    if ((init & CBM_INIT) != 0) {
        if (Compressed(h.biCompression)) {
            if (h.biSizeImage != 0 && h.biSizeImage < bits.size()) bits = bits.first(h.biSizeImage);
            dib::DecodeRle(*format, bits, *bitmap);
        } else {
            dib::DecodeRows(*format, bits, *bitmap);
        }
    }
    return AddBitmap(std::move(*bitmap));
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* lpbmih, DWORD fdwInit, const void* lpbInit,
                       const BITMAPINFO* lpbmi, UINT fuUsage)
{
    if (lpbmih == nullptr) return nullptr;
    const BITMAPINFOHEADER& h = *lpbmih;
    if ((fdwInit & CBM_INIT) == 0) return Convert(hdc, h, {}, fdwInit, {}, fuUsage);
    if (lpbmi == nullptr || lpbInit == nullptr) return nullptr;

    // What the header describes: the masks and the entries that an index can reach after the
    // header at lpbmi; rows of bits, or biSizeImage bytes of compressed data.
    const std::size_t colourBytes = (h.biCompression == BI_BITFIELDS ? kMaskBytes : 0) +
                                    sizeof(RGBQUAD) * std::min(DeclaredColors(h), IndexableColors(h));
    std::uint64_t bitsBytes = h.biSizeImage;
    if (!Compressed(h.biCompression)) {
        const std::uint64_t rows = h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight;
        bitsBytes = h.biWidth > 0 ? ((static_cast<std::uint64_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4 * rows : 0;
    }
    if (bitsBytes == 0 || bitsBytes > kMaxBitmapBytes) return nullptr;
    const auto* colours = reinterpret_cast<const BYTE*>(lpbmi) + sizeof(BITMAPINFOHEADER);
    return Convert(hdc, h, {colours, colourBytes}, fdwInit,
                   {static_cast<const BYTE*>(lpbInit), static_cast<std::size_t>(bitsBytes)}, fuUsage);
}

HBITMAP CreateDIBitmapBounded(HDC hdc, const BITMAPINFO* lpbmi, DWORD cbInfo, DWORD fdwInit, const void* lpbInit,
                              DWORD cbBits, UINT fuUsage)
{
    if (lpbmi == nullptr || cbInfo < sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPINFOHEADER h;
    std::memcpy(&h, lpbmi, sizeof h);
    const auto* info = reinterpret_cast<const BYTE*>(lpbmi);
    std::span<const BYTE> bits;
    if (lpbInit != nullptr) bits = {static_cast<const BYTE*>(lpbInit), cbBits};
    return Convert(hdc, h, {info + sizeof h, cbInfo - sizeof h}, fdwInit, bits, fuUsage);
}
