// Decoding the pixels of a device-independent bitmap into display-format rows. Internal to gdi:
// CreateDIBitmap checks the header and prepares the colours, these functions fill the bitmap.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <array>
#include <span>
#include <vector>

namespace platform::gdi::dib {

// A display pixel as one little-endian word: blue, green, red, 0.
using Pixel = std::uint32_t;

constexpr Pixel MakePixel(BYTE red, BYTE green, BYTE blue)
{
    return Pixel{blue} | Pixel{green} << 8 | Pixel{red} << 16;
}

// One colour channel of a 16- or 32-bit pixel: the bits under a contiguous mask, scaled to 8 bits
// with rounding, so that the largest value of any width is 255. A zero mask reads as 0.
class Channel {
public:
    Channel() = default;
    explicit Channel(DWORD mask);

    static bool IsContiguous(DWORD mask);
    BYTE operator()(DWORD pixel) const
    {
        const DWORD v = (pixel & m_mask) >> m_shift;
        return m_bits <= kTableBits ? m_scale[v] : Scale(v);
    }

private:
    static constexpr int kTableBits = 16;
    BYTE Scale(DWORD v) const;

    DWORD m_mask = 0;
    int m_shift = 0;
    int m_bits = 0;
    std::vector<BYTE> m_scale = std::vector<BYTE>(1, 0);  // value -> 8 bits, for masks up to kTableBits
};

// What decoding needs to know, checked and prepared from the header and its colour table.
struct Format {
    int width = 0;
    int height = 0;  // rows, positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    std::array<Pixel, 256> palette{};  // entries the colour table does not define are black
    Channel red, green, blue;          // 16 and 32 bits
    bool plain32 = false;              // 32 bits holding blue, green, red in the low three bytes
    std::vector<Pixel> bytePixels;     // below 8 bits: the pixels of each byte value, in order

    std::uint64_t Stride() const { return ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4; }
    Pixel* Row(Bitmap& out, int fileRow) const
    {
        return reinterpret_cast<Pixel*>(out.Row(topDown ? fileRow : height - 1 - fileRow));
    }
};

// Fills bytePixels from the palette, for depths below 8 bits.
void PrepareBytePixels(Format& format);
// Uncompressed rows. Rows and pixels that the bits do not cover are left as they are (black).
void DecodeRows(const Format& format, std::span<const BYTE> bits, Bitmap& out);
// BI_RLE4 and BI_RLE8. Skipped pixels stay black; runs past the picture's edge are cut off; the
// data ends at end-of-bitmap, at the end of the span or below the last row, whichever comes first.
void DecodeRle(const Format& format, std::span<const BYTE> bits, Bitmap& out);

}  // namespace platform::gdi::dib
