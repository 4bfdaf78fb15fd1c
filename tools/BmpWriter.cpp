/*
 * Builds an uncompressed 24-bit .bmp in memory from a device bitmap's pixels and writes it with
 * one call. WriteBmp24 appends the header fields through Put16 and Put32, then the rows, and
 * returns FALSE when the bitmap, the name or the file fails it. A failed write can leave a partial
 * file behind.
 */
#include "tools/BmpWriter.h"

#include "platform/gdi/Gdi.h"

#include <cstdio>
#include <vector>

namespace {

// The format stores the low byte first: 24 becomes 18 00 in hex.
void Put16(std::vector<BYTE>& out, unsigned v)
{
    out.push_back(static_cast<BYTE>(v & 0xFF));
    out.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
}

void Put32(std::vector<BYTE>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

BOOL WriteBmp24(HBITMAP hBitmap, LPCSTR lpszFileName)
{
    BITMAP bm;
    if (GetObject(hBitmap, sizeof bm, &bm) != sizeof bm || bm.bmWidth <= 0 || bm.bmHeight <= 0 || lpszFileName == nullptr)
        return FALSE;
    const std::size_t width = static_cast<std::size_t>(bm.bmWidth);
    const std::size_t height = static_cast<std::size_t>(bm.bmHeight);
    std::vector<BYTE> bits(static_cast<std::size_t>(bm.bmWidthBytes) * height);
    if (GetBitmapBits(hBitmap, static_cast<LONG>(bits.size()), bits.data()) != static_cast<LONG>(bits.size())) return FALSE;

    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 18 / 4 * 4 =
    // 16.
    const std::size_t row = (width * 3 + 3) / 4 * 4;
    const std::size_t image = row * height;
    std::vector<BYTE> out;
    out.reserve(54 + image);
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<std::uint32_t>(54 + image));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));  // bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // BI_RGB
    Put32(out, static_cast<std::uint32_t>(image));
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The index is unsigned, so it is tested before it is lowered; y runs from height - 1 to 0.
    for (std::size_t y = height; y-- > 0;) {
        const BYTE* src = bits.data() + y * static_cast<std::size_t>(bm.bmWidthBytes);
        for (std::size_t x = 0; x < width; ++x) {
            if (bm.bmBitsPixel == 1) {
                // The highest bit is the leftmost pixel: pixel 10 is bit 0x20 of byte 1.
                const BYTE v = (src[x / 8] & (0x80 >> (x % 8))) != 0 ? 0xFF : 0x00;
                out.insert(out.end(), {v, v, v});
            } else {
                // Other depths are read as four bytes per pixel, and the fourth is dropped.
                out.insert(out.end(), {src[x * 4], src[x * 4 + 1], src[x * 4 + 2]});
            }
        }
        out.resize(out.size() + row - width * 3, 0);
    }
    std::FILE* file = std::fopen(lpszFileName, "wb");
    if (file == nullptr) return FALSE;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // A full disk may only show when the file is closed.
    return std::fclose(file) == 0 && written ? TRUE : FALSE;
}
