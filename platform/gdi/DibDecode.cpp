// Pixel decoding for CreateDIBitmap: uncompressed rows of every depth, and RLE4/RLE8 streams.
#include "platform/gdi/DibDecode.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::gdi::dib {
namespace {

std::uint32_t Load32(const BYTE* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint16_t Load16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Palette indices packed Bpp to a byte, the leftmost pixel in the high bits: whole bytes through a
// table of each byte's pixels, the last partial byte pixel by pixel.
template <int Bpp>
void IndexedRow(const Format& f, const BYTE* s, int n, Pixel* d)
{
    constexpr int perByte = 8 / Bpp;
    constexpr unsigned mask = (1u << Bpp) - 1;
    int x = 0;
    for (; x + perByte <= n; x += perByte, ++s)
        std::memcpy(d + x, f.bytePixels.data() + std::size_t{*s} * perByte, perByte * sizeof(Pixel));
    for (int k = 0; x < n; ++x, ++k) d[x] = f.palette[(*s >> (8 - Bpp * (k + 1))) & mask];
}

template <>
void IndexedRow<8>(const Format& f, const BYTE* s, int n, Pixel* d)
{
    for (int x = 0; x < n; ++x) d[x] = f.palette[s[x]];
}

void Rgb24Row(const Format&, const BYTE* s, int n, Pixel* d)
{
    int x = 0;
    // Four pixels from three words: the usual case of a photo, so it goes word by word.
    for (; x + 4 <= n; x += 4, s += 12) {
        const std::uint32_t w0 = Load32(s), w1 = Load32(s + 4), w2 = Load32(s + 8);
        d[x] = w0 & 0xFFFFFF;
        d[x + 1] = (w0 >> 24) | (w1 & 0xFFFF) << 8;
        d[x + 2] = (w1 >> 16) | (w2 & 0xFF) << 16;
        d[x + 3] = w2 >> 8;
    }
    for (; x < n; ++x, s += 3) d[x] = MakePixel(s[2], s[1], s[0]);
}

void Plain32Row(const Format&, const BYTE* s, int n, Pixel* d)
{
    for (int x = 0; x < n; ++x, s += 4) d[x] = Load32(s) & 0xFFFFFF;
}

void Fields32Row(const Format& f, const BYTE* s, int n, Pixel* d)
{
    for (int x = 0; x < n; ++x, s += 4) {
        const DWORD v = Load32(s);
        d[x] = MakePixel(f.red(v), f.green(v), f.blue(v));
    }
}

void Fields16Row(const Format& f, const BYTE* s, int n, Pixel* d)
{
    for (int x = 0; x < n; ++x, s += 2) {
        const DWORD v = Load16(s);
        d[x] = MakePixel(f.red(v), f.green(v), f.blue(v));
    }
}

using RowDecoder = void (*)(const Format&, const BYTE*, int, Pixel*);

RowDecoder DecoderFor(const Format& f)
{
    switch (f.bitCount) {
    case 1: return &IndexedRow<1>;
    case 2: return &IndexedRow<2>;
    case 4: return &IndexedRow<4>;
    case 8: return &IndexedRow<8>;
    case 16: return &Fields16Row;
    case 24: return &Rgb24Row;
    default: return f.plain32 ? &Plain32Row : &Fields32Row;
    }
}

}  // namespace

Channel::Channel(DWORD mask) : m_mask(mask)
{
    if (mask == 0) return;
    m_shift = std::countr_zero(mask);
    m_bits = std::popcount(mask);
    if (m_bits > kTableBits) return;
    m_scale.resize(std::size_t{1} << m_bits);
    for (DWORD v = 0; v < m_scale.size(); ++v) m_scale[v] = Scale(v);
}

bool Channel::IsContiguous(DWORD mask)
{
    if (mask == 0) return true;
    const DWORD low = mask >> std::countr_zero(mask);
    return (low & (low + 1)) == 0;
}

BYTE Channel::Scale(DWORD v) const
{
    const std::uint64_t max = (std::uint64_t{1} << m_bits) - 1;
    return static_cast<BYTE>((std::uint64_t{v} * 255 + max / 2) / max);
}

void PrepareBytePixels(Format& f)
{
    if (f.bitCount >= 8) return;
    const int perByte = 8 / f.bitCount;
    const unsigned mask = (1u << f.bitCount) - 1;
    f.bytePixels.resize(256 * static_cast<std::size_t>(perByte));
    for (unsigned b = 0; b < 256; ++b)
        for (int k = 0; k < perByte; ++k)
            f.bytePixels[b * perByte + k] = f.palette[(b >> (8 - f.bitCount * (k + 1))) & mask];
}

void DecodeRows(const Format& f, std::span<const BYTE> bits, Bitmap& out)
{
    const RowDecoder decode = DecoderFor(f);
    const std::uint64_t stride = f.Stride();
    for (int y = 0; y < f.height; ++y) {
        const std::uint64_t offset = static_cast<std::uint64_t>(y) * stride;
        if (offset >= bits.size()) break;
        // A row that the bits end inside gets the pixels whose bytes are all there.
        const std::uint64_t available = std::min<std::uint64_t>(stride, bits.size() - offset);
        const int pixels =
            static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(f.width), available * 8 / f.bitCount));
        decode(f, bits.data() + offset, pixels, f.Row(out, y));
    }
}

void DecodeRle(const Format& f, std::span<const BYTE> bits, Bitmap& out)
{
    const bool four = f.compression == BI_RLE4;
    const std::size_t size = bits.size();
    const BYTE* data = bits.data();
    // x stops at the width: nothing right of the edge is drawn, and only end-of-line comes back.
    int x = 0;
    int y = 0;
    std::size_t i = 0;
    auto advance = [&](int count) { x = static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + count, f.width)); };

    while (i + 2 <= size && y < f.height) {
        const BYTE count = data[i];
        const BYTE value = data[i + 1];
        i += 2;
        if (count > 0) {
            // Encoded run: one index, or for RLE4 two alternating ones.
            Pixel* row = f.Row(out, y);
            const int n = std::min(static_cast<int>(count), f.width - x);
            if (four) {
                const Pixel colours[2] = {f.palette[value >> 4], f.palette[value & 0x0F]};
                for (int k = 0; k < n; ++k) row[x + k] = colours[k & 1];
            } else {
                std::fill_n(row + x, n, f.palette[value]);
            }
            advance(count);
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            ++y;
            break;
        case 1:  // end of bitmap
            return;
        case 2:  // delta: right and on to later rows
            if (i + 2 > size) return;
            advance(data[i]);
            y += data[i + 1];
            i += 2;
            break;
        default: {
            // Absolute run of `value` indices, padded to a 16-bit boundary.
            const std::size_t bytes = four ? (value + 1u) / 2 : value;
            const std::size_t present = std::min(bytes, size - i);
            const int pixels = std::min<int>(four ? static_cast<int>(present * 2) : static_cast<int>(present), value);
            Pixel* row = f.Row(out, y);
            const int n = std::min(pixels, f.width - x);
            for (int k = 0; k < n; ++k) {
                const BYTE b = data[i + (four ? k / 2 : k)];
                row[x + k] = f.palette[four ? ((k & 1) != 0 ? b & 0x0F : b >> 4) : b];
            }
            if (present < bytes) return;
            advance(value);
            i += (bytes + 1) & ~std::size_t{1};
            break;
        }
        }
    }
}

}  // namespace platform::gdi::dib
