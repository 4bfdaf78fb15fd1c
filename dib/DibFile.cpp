#include "dib/DibFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr DWORD kPiece = 0x7FFF;
constexpr DWORD kMaskBytes = 3 * sizeof(DWORD);

// The longer header forms that extend the 40-byte one (with masks, alpha mask, colour space,
// profile); read as that form, with their masks taken for BI_BITFIELDS.
constexpr bool IsInfoHeaderSize(DWORD size)
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// A file position that may lie beyond what a 32-bit seek reaches: there is nothing to read there
// anyway, so the end of the file serves.
void SeekTo(HFILE hFile, std::int64_t position)
{
    if (position > std::numeric_limits<LONG>::max()) _llseek(hFile, 0, FILE_END);
    else _llseek(hFile, static_cast<LONG>(position), FILE_BEGIN);
}

bool IsCompressed(DWORD compression) { return compression == BI_RLE4 || compression == BI_RLE8; }

// Refuses what would cost far more memory than any picture this header can describe: more than 32
// bits a pixel, bits beyond kMaxBitmapBytes, a device bitmap beyond it, or a biSizeImage far beyond what the picture needs:
// its rows, or for RLE the longest stream an encoder writes (a two-byte run for every pixel and an
// end-of-line for every row).
bool SizesAreSane(const BITMAPINFOHEADER& bi)
{
    if (bi.biWidth <= 0 || bi.biHeight == 0 || bi.biHeight == std::numeric_limits<LONG>::min() || bi.biBitCount > 32)
        return false;
    const std::uint64_t rows = bi.biHeight < 0 ? -std::int64_t{bi.biHeight} : bi.biHeight;
    const std::uint64_t pixels = static_cast<std::uint64_t>(bi.biWidth) * rows;
    const std::uint64_t needed = ImageBytes(bi);
    if (needed > kMaxBitmapBytes || pixels * 4 > kMaxBitmapBytes || bi.biSizeImage > kMaxBitmapBytes) return false;
    const std::uint64_t most = IsCompressed(bi.biCompression) ? 2 * pixels + 2 * rows : 2 * needed;
    return bi.biSizeImage <= most + 0x10000;
}

}  // namespace

DWORD ReadChunked(HFILE hFile, void* lpBuffer, DWORD dwCount)
{
    auto* p = static_cast<BYTE*>(lpBuffer);
    DWORD remaining = dwCount;
    while (remaining > kPiece) {
        if (_lread(hFile, p, kPiece) != kPiece) return 0;
        p += kPiece;
        remaining -= kPiece;
    }
    if (_lread(hFile, p, remaining) != remaining) return 0;
    return dwCount;
}

HGLOBAL ReadDibHeader(HFILE hFile)
{
    // 1-3. The file header, when the file has one.
    const LONG start = _llseek(hFile, 0, FILE_CURRENT);
    if (start == HFILE_ERROR) return nullptr;
    BITMAPFILEHEADER bf{};
    if (_lread(hFile, &bf, sizeof bf) != sizeof bf) return nullptr;
    if (bf.bfType != kBitmapFileType) {
        bf.bfOffBits = 0;
        _llseek(hFile, start, FILE_BEGIN);
    }
    const std::int64_t headerStart = bf.bfType == kBitmapFileType ? std::int64_t{start} + sizeof bf : start;

    // 4-5. Forty bytes, whichever form they hold, and the colour count of the header as read.
    BITMAPINFOHEADER bi{};
    if (_lread(hFile, &bi, sizeof bi) != sizeof bi) return nullptr;
    const WORD n = ColorCount(&bi);
    const bool core = bi.biSize == sizeof(BITMAPCOREHEADER);
    // Entries that the file's own table holds, which may be more than are kept.
    const std::uint64_t fileEntries = !core && bi.biClrUsed != 0 ? bi.biClrUsed : n;

    // 6-7. The form, and the 40-byte header it becomes.
    DWORD masks[3] = {};
    if (core) {
        BITMAPCOREHEADER bc;
        std::memcpy(&bc, &bi, sizeof bc);
        bi = BITMAPINFOHEADER{};
        bi.biSize = sizeof(BITMAPINFOHEADER);
        bi.biWidth = bc.bcWidth;
        bi.biHeight = bc.bcHeight;
        bi.biPlanes = bc.bcPlanes;
        bi.biBitCount = bc.bcBitCount;
        bi.biClrUsed = n;
        bi.biClrImportant = n;
        _llseek(hFile, -static_cast<LONG>(sizeof bi - sizeof bc), FILE_CURRENT);
    } else if (IsInfoHeaderSize(bi.biSize)) {
        // The masks follow the 40 bytes, in the 40-byte form as in the longer ones; a short read
        // leaves them zero.
        if (bi.biCompression == BI_BITFIELDS) _lread(hFile, masks, kMaskBytes);
        if (bi.biSize != sizeof(BITMAPINFOHEADER)) SeekTo(hFile, headerStart + bi.biSize);
        bi.biSize = sizeof(BITMAPINFOHEADER);
    } else {
        return nullptr;
    }

    // 8-9. The sizes that the file left to be computed, once they are known to be sane.
    if (!SizesAreSane(bi)) return nullptr;
    if (bi.biSizeImage == 0) bi.biSizeImage = static_cast<DWORD>(ImageBytes(bi));
    if (bi.biClrUsed == 0 || bi.biClrUsed > n) bi.biClrUsed = n;

    // 10-11. The block: header, masks, colour table.
    const WORD tableBytes = ColorTableBytes(&bi);
    const HGLOBAL hDib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bi.biSize + tableBytes);
    if (hDib == nullptr) return nullptr;
    auto* block = static_cast<BYTE*>(GlobalLock(hDib));
    std::memcpy(block, &bi, sizeof bi);
    const bool hasMasks = bi.biCompression == BI_BITFIELDS;
    if (hasMasks) std::memcpy(block + sizeof bi, masks, kMaskBytes);

    // 12. The colour table; what a short read leaves out stays zero.
    if (n != 0) {
        BYTE* table = block + sizeof bi + (hasMasks ? kMaskBytes : 0);
        if (core) {
            _lread(hFile, table, n * sizeof(RGBTRIPLE));
            // Widen in place from the last entry down, so no triple is overwritten before it moved.
            for (std::size_t i = n; i-- > 0;) {
                const BYTE blue = table[3 * i], green = table[3 * i + 1], red = table[3 * i + 2];
                table[4 * i] = blue;
                table[4 * i + 1] = green;
                table[4 * i + 2] = red;
                table[4 * i + 3] = 0;
            }
        } else {
            _lread(hFile, table, n * sizeof(RGBQUAD));
        }
    }
    GlobalUnlock(hDib);
    // Bits that follow the table directly follow all of the file's table, not just what was kept.
    if (bf.bfOffBits == 0 && fileEntries > n) {
        const LONG here = _llseek(hFile, 0, FILE_CURRENT);
        SeekTo(hFile, std::int64_t{here} + static_cast<std::int64_t>((fileEntries - n) * sizeof(RGBQUAD)));
    }

    // 13-14.
    if (bf.bfOffBits != 0) SeekTo(hFile, std::int64_t{start} + bf.bfOffBits);
    return hDib;
}

HGLOBAL ReadPackedDib(LPCSTR lpszFileName)
{
    OFSTRUCT of;
    const HFILE hFile = OpenFile(lpszFileName, &of, OF_READ);
    if (hFile == HFILE_ERROR) return nullptr;
    HGLOBAL hDib = ReadDibHeader(hFile);
    if (hDib == nullptr) {
        _lclose(hFile);
        return nullptr;
    }
    BITMAPINFOHEADER bi{};
    CopyDibHeader(hDib, &bi);
    const DWORD tableBytes = ColorTableBytes(&bi);
    const std::uint64_t total = std::uint64_t{bi.biSize} + tableBytes + bi.biSizeImage;
    const HGLOBAL grown =
        total <= 0xFFFFFFFF ? GlobalReAlloc(hDib, static_cast<DWORD>(total), GMEM_MOVEABLE | GMEM_ZEROINIT) : nullptr;
    if (grown == nullptr) {
        GlobalFree(hDib);
        hDib = nullptr;
    } else {
        hDib = grown;
        // A file that ends early still gives a picture: the bytes it lacks stay zero.
        auto* block = static_cast<BYTE*>(GlobalLock(hDib));
        ReadChunked(hFile, block + bi.biSize + tableBytes, bi.biSizeImage);
        GlobalUnlock(hDib);
    }
    _lclose(hFile);
    return hDib;
}

HBITMAP BitmapFromFile(LPCSTR lpszFileName)
{
    const HGLOBAL hDib = ReadPackedDib(lpszFileName);
    if (hDib == nullptr) return nullptr;
    const HBITMAP hBitmap = CreateDeviceBitmap(hDib);
    GlobalFree(hDib);
    return hBitmap;
}
