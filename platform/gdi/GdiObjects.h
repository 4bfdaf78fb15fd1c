// The records behind GDI handles, shared by the files of the platform that draw, present or
// measure. Not part of the interface the program and framework see.
#pragma once

#include "platform/gdi/Gdi.h"

#include <string>
#include <variant>
#include <vector>

namespace platform::gdi {

struct Bitmap {
    int width = 0;
    int height = 0;
    int planes = 1;
    int bitsPixel = 1;
    int widthBytes = 0;
    std::vector<BYTE> bits;
    int selections = 0;  // device contexts holding it
};

struct Brush {
    COLORREF color = 0;
    bool hollow = false;
};

struct Font {
    std::string face;
    int pointSize = 8;
    int weight = 400;
};

struct Object {
    std::variant<Bitmap, Brush, Font> value;
    bool stock = false;
};

struct DeviceContext {
    enum class Kind { Display, Memory, Window };
    Kind kind = Kind::Display;
    HWND window = nullptr;        // Window: whose surface it draws into
    HBITMAP bitmap = nullptr;     // Memory: the selected bitmap
    HBITMAP ownDefault = nullptr; // Memory: the 1 x 1 monochrome bitmap it was born with
    HFONT font = nullptr;
    HBRUSH brush = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
};

Object* FindObject(HGDIOBJ handle);
Bitmap* FindBitmap(HBITMAP handle);
Brush* FindBrush(HBRUSH handle);
Font* FindFont(HFONT handle);
DeviceContext* FindDC(HDC handle);

// Row bytes of a bitmap of the given format: monochrome rows are padded to 16 bits.
int RowBytes(int width, int bitsPixel);

// The pixels a context draws into (the selected bitmap, or the window's surface), or null.
Bitmap* TargetOf(const DeviceContext& dc);

// The window system supplies each window's surface and learns when a context changed it.
struct SurfaceHooks {
    HBITMAP (*surfaceOf)(HWND) = nullptr;
    void (*changed)(HWND, const RECT&) = nullptr;
    HFONT (*fontOf)(HWND) = nullptr;
};
void SetSurfaceHooks(const SurfaceHooks& hooks);
const SurfaceHooks& Hooks();

// Text measurement through the toolkit.
SIZE MeasureText(const Font& font, const char* text, int count);

}  // namespace platform::gdi
