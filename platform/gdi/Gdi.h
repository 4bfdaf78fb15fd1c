// Device bitmaps, device contexts, brushes, fonts and text measurement.
//
// The display format is 1 plane at 32 bits per pixel: bytes blue, green, red, unused; rows top-down;
// bmWidthBytes = 4 x width. Monochrome bitmaps are 1 plane at 1 bit, rows padded to 16 bits, a set
// bit being white. Bitmaps and device contexts are plain memory: every operation is computed here,
// so all of it works without a screen.
#pragma once

#include "platform/Windows.h"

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
