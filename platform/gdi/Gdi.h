// Device bitmaps, device contexts, device-independent bitmaps, StretchBlt, brushes, fonts and text
// measurement.
//
// The display format is 1 plane at 32 bits per pixel: bytes blue, green, red, unused; rows top-down;
// bmWidthBytes = 4 x width. Monochrome bitmaps are 1 plane at 1 bit, rows padded to 16 bits, a set
// bit being white. Bitmaps and device contexts are plain memory: every operation is computed here,
// so all of it works without a screen.
#pragma once

#include "platform/Windows.h"

#include <bit>

// The 14-byte bitmap description as GetObject fills it.
#pragma pack(push, 1)
struct BITMAP {
    std::int16_t bmType = 0;
    std::int16_t bmWidth = 0;
    std::int16_t bmHeight = 0;
    std::int16_t bmWidthBytes = 0;
    BYTE bmPlanes = 0;
    BYTE bmBitsPixel = 0;
    DWORD bmBits = 0;  // the platform keeps bits out of reach of callers: always 0
};
#pragma pack(pop)
static_assert(sizeof(BITMAP) == 14);

inline constexpr int kDisplayBitsPixel = 32;

// No device bitmap, and no bits of a device-independent bitmap, may exceed 1 GiB: a header that
// claims more is refused before anything is allocated.
inline constexpr std::uint64_t kMaxBitmapBytes = std::uint64_t{1} << 30;

// ---- device-independent bitmaps ------------------------------------------------------------------
// Plain structures in the file's layout, trivially copyable: value-initialise them. Files are
// little-endian, and so is every machine this runs on.
static_assert(std::endian::native == std::endian::little);
#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;  // "BM"
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // negative: rows top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct RGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};
static_assert(sizeof(RGBQUAD) == 4 && sizeof(RGBTRIPLE) == 3);

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

inline constexpr WORD kBitmapFileType = 0x4D42;  // "BM"

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr DWORD BI_BITFIELDS = 3;

inline constexpr DWORD CBM_INIT = 0x04;
inline constexpr UINT DIB_RGB_COLORS = 0;

// Raster operations.
inline constexpr DWORD SRCCOPY = 0x00CC0020;

// ---- objects -------------------------------------------------------------------------------------
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

HGDIOBJ GetStockObject(int fnObject);
HBRUSH CreateSolidBrush(COLORREF color);
// Stock objects are never deleted; deleting one, or an object selected into a context, fails.
BOOL DeleteObject(HGDIOBJ hObject);
// Fills a BITMAP (cbBuffer 14) for a bitmap, or a COLORREF (cbBuffer 4) for a brush; returns the
// count of bytes written, 0 for a bad handle or a buffer too small.
int GetObject(HGDIOBJ hObject, int cbBuffer, void* lpvObject);
// Number of live objects that are not stock objects, for leak checks.
std::size_t GdiObjectCount();

// Fonts: a face name and a height in points. Creating a font never fails; an unknown face falls
// back to the toolkit's choice.
HFONT CreatePointFont(int pointSize, LPCSTR faceName, int weight = 400);

// ---- bitmaps -------------------------------------------------------------------------------------
// nPlanes 1 and nBitsPixel 1 or 32 are supported; lpBits (optional) holds rows in that format.
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitsPixel, const void* lpBits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight);
LONG GetBitmapBits(HBITMAP hbm, LONG cbBuffer, void* lpvBits);
LONG SetBitmapBits(HBITMAP hbm, DWORD cBytes, const void* lpBits);

// Converts a device-independent bitmap into a new device bitmap in the display format, whatever
// the (valid) context hdc holds. The header
// has the 40-byte form; 1, 2, 4, 8, 16, 24 and 32 bits per pixel with BI_RGB, 4 with BI_RLE4, 8
// with BI_RLE8, 16 and 32 with BI_BITFIELDS (three contiguous masks where the colour table would
// be), rows bottom-up or, with a negative height, top-down. fdwInit CBM_INIT fills the bitmap from
// lpbInit with the colour table at lpbmi taken as RGB values (DIB_RGB_COLORS); without it the
// bitmap is black. Pixels that the data does not define (entries missing from the colour table,
// skipped by RLE, or bits that end early) are black. Returns 0 for what it does not convert.
// This form trusts the caller: it reads the colour table and the bits that the header describes.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* lpbmih, DWORD fdwInit, const void* lpbInit,
                       const BITMAPINFO* lpbmi, UINT fuUsage);
// The bounded form: the header and what follows it (masks, colour table) are the cbInfo bytes at
// lpbmi, the bits the cbBits bytes at lpbInit; nothing outside them is read.
HBITMAP CreateDIBitmapBounded(HDC hdc, const BITMAPINFO* lpbmi, DWORD cbInfo, DWORD fdwInit, const void* lpbInit,
                              DWORD cbBits, UINT fuUsage);

// Copies between contexts with SRCCOPY, scaling the source rectangle to the destination's; extents
// of opposite signs mirror. Shrinking averages the source pixels that fall on each destination
// pixel; enlarging repeats the nearest. Monochrome reads as black and white, and a monochrome
// destination turns light pixels white and dark ones black. Parts outside either bitmap are not
// drawn. The display context has no pixels: drawing into it does nothing, reading from it fails.
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop);

// ---- device contexts -----------------------------------------------------------------------------
// "DISPLAY" is the one driver; its context draws into nothing but answers for the display format.
HDC CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput, const void* lpInitData);
// A memory context holds a 1 x 1 monochrome bitmap until a bitmap is selected into it.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// A window's client context draws into the window's surface; GetDC(nullptr) is the screen's.
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hObject);
std::size_t DeviceContextCount();

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr);
COLORREF GetPixel(HDC hdc, int x, int y);
// Width in the low word and height in the high word of the first cbString characters in the
// context's font.
DWORD GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString);
