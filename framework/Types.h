// Points, sizes and rectangles with the framework's conveniences.
#pragma once

#include "platform/Windows.h"

struct CPoint : POINT {
    CPoint() = default;
    CPoint(int x, int y) : POINT{x, y} {}
    // Takes x from the low word and y from the high word. The 16-bit casts bring back the sign, so
    // a low word of 0xFFF6 gives -10, not 65526.
    explicit CPoint(LPARAM lParam)
        : POINT{static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)))}
    {
    }
};

struct CSize : SIZE {
    CSize() = default;
    CSize(int cx, int cy) : SIZE{cx, cy} {}
};

struct CRect : RECT {
    CRect() = default;
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // An inverted rectangle is empty too: left 10 and right 4 give a width of -6.
    BOOL IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    CPoint TopLeft() const { return CPoint(left, top); }
};
