// Assembles bitmap files and packed DIBs byte by byte, so that tests, fuzz seeds and benchmarks can
// make any header they need, sound or broken, without fixture files.
#pragma once

#include "platform/gdi/Gdi.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace bmp {

using Bytes = std::vector<BYTE>;

// A display pixel as GetBitmapBits delivers it, read as one little-endian word.
constexpr std::uint32_t Px(BYTE r, BYTE g, BYTE b) { return std::uint32_t{b} | std::uint32_t{g} << 8 | std::uint32_t{r} << 16; }

struct Rgb {
    BYTE r = 0, g = 0, b = 0;
    constexpr std::uint32_t Pixel() const { return Px(r, g, b); }
};

inline void Put16(Bytes& out, std::uint32_t v)
{
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}

inline void Put32(Bytes& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A bitmap file, field by field. Defaults give a sound file with the file header.
struct File {
    bool fileHeader = true;
    WORD type = kBitmapFileType;
    std::optional<DWORD> offBits;  // unset: the offset of the bits as written
    DWORD headerSize = 40;         // 12 writes a core header; above 40 the masks come first, then zeros
    LONG width = 1;
    LONG height = 1;
    WORD planes = 1;
    WORD bitCount = 24;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;
    DWORD clrUsed = 0;
    DWORD clrImportant = 0;
    std::array<DWORD, 4> masks{};  // red, green, blue, alpha: after a 40-byte header for BI_BITFIELDS
    std::vector<Rgb> colours;      // quads after an info header, triples after a core header
    Bytes gap;                     // between the colour table and the bits
    Bytes bits;

    bool Core() const { return headerSize == 12; }
    bool MasksAfterHeader() const { return headerSize == 40 && compression == BI_BITFIELDS; }

    Bytes Header() const
    {
        Bytes h;
        if (Core()) {
            Put32(h, 12);
            Put16(h, static_cast<WORD>(width));
            Put16(h, static_cast<WORD>(height));
            Put16(h, planes);
            Put16(h, bitCount);
            return h;
        }
        Put32(h, headerSize);
        Put32(h, static_cast<DWORD>(width));
        Put32(h, static_cast<DWORD>(height));
        Put16(h, planes);
        Put16(h, bitCount);
        Put32(h, compression);
        Put32(h, sizeImage);
        Put32(h, 2835);
        Put32(h, 2835);
        Put32(h, clrUsed);
        Put32(h, clrImportant);
        if (headerSize > 40)
            for (DWORD m : masks) Put32(h, m);
        h.resize(headerSize, 0);
        return h;
    }

    Bytes Table() const
    {
        Bytes t;
        if (MasksAfterHeader())
            for (int i = 0; i < 3; ++i) Put32(t, masks[i]);
        for (const Rgb& c : colours) {
            t.insert(t.end(), {c.b, c.g, c.r});
            if (!Core()) t.push_back(0);
        }
        return t;
    }

    Bytes Make() const
    {
        const Bytes header = Header();
        const Bytes table = Table();
        Bytes out;
        if (fileHeader) {
            const DWORD off = 14 + static_cast<DWORD>(header.size() + table.size() + gap.size());
            const DWORD total = off + static_cast<DWORD>(bits.size());
            Put16(out, type);
            Put32(out, total);
            Put32(out, 0);
            Put32(out, offBits.value_or(off));
        }
        for (const Bytes* part : {&header, &table, &gap, &bits}) out.insert(out.end(), part->begin(), part->end());
        return out;
    }

    void Write(const std::string& path) const
    {
        const Bytes b = Make();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
};

// A packed DIB as the platform takes it: the header, masks, colour table, bits.
inline Bytes Packed(File f)
{
    f.fileHeader = false;
    f.gap.clear();
    return f.Make();
}

// Packs pixel values into DIB rows padded to 32 bits. `rows` lists the picture's top row first;
// the file holds them bottom-up unless topDown. Values are palette indices for 1 to 8 bits, raw
// words for 16 and 32 bits, and 0xRRGGBB for 24 bits.
inline Bytes PackRows(const std::vector<std::vector<std::uint32_t>>& rows, int bitCount, bool topDown = false)
{
    Bytes out;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto& row = rows[topDown ? k : rows.size() - 1 - k];
        Bytes r;
        if (bitCount < 8) {
            r.assign((row.size() * bitCount + 7) / 8, 0);
            for (std::size_t x = 0; x < row.size(); ++x) {
                const std::size_t bit = x * bitCount;
                r[bit / 8] |= static_cast<BYTE>(row[x] << (8 - bitCount - bit % 8));
            }
        } else {
            for (std::uint32_t v : row)
                for (int i = 0; i < bitCount / 8; ++i) r.push_back(static_cast<BYTE>(v >> (8 * i)));
        }
        r.resize((r.size() + 3) / 4 * 4, 0);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// A device bitmap's pixels, top row first, as display words; empty for no bitmap.
inline std::vector<std::uint32_t> PixelsOf(HBITMAP hbm)
{
    BITMAP bm{};
    if (GetObject(hbm, sizeof bm, &bm) != sizeof bm || bm.bmBitsPixel != 32) return {};
    std::vector<std::uint32_t> px(static_cast<std::size_t>(bm.bmWidth) * static_cast<std::size_t>(bm.bmHeight));
    GetBitmapBits(hbm, static_cast<LONG>(px.size() * 4), px.data());
    return px;
}

// Rows of display words, top row first, flattened: how tests spell an expected picture.
inline std::vector<std::uint32_t> Picture(const std::vector<std::vector<std::uint32_t>>& rows)
{
    std::vector<std::uint32_t> out;
    for (const auto& r : rows) out.insert(out.end(), r.begin(), r.end());
    return out;
}

}  // namespace bmp
