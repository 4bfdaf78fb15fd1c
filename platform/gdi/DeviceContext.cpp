// Device contexts: the display's, memory contexts over a selected bitmap, and window contexts over
// a window's surface.
#include "platform/Handles.h"
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::gdi {
namespace {

// Keeps every device context in one handle table and carries selection, attributes, filling and
// pixel reading through it. A public call turns its HDC into a DeviceContext with FindDC, and
// calls that touch pixels then ask TargetOf for the bitmap behind it. That bitmap is the selected
// one for a memory context, the surface given by the hooks for a window, and none for the display.
// Selecting a bitmap raises its selection count, and reselecting or deleting the context lowers
// it, so the two must stay paired. Windows join in only once SetSurfaceHooks has installed the
// callbacks.
HandleTable<DeviceContext, HDC>& Contexts()
{
    static HandleTable<DeviceContext, HDC> table;
    return table;
}

SurfaceHooks& HookStore()
{
    static SurfaceHooks hooks;
    return hooks;
}

HDC AddContext(DeviceContext dc) { return Contexts().Add(std::make_unique<DeviceContext>(std::move(dc))); }

// Ignores a handle that no longer finds a bitmap, and stops at zero so that the count cannot go
// negative.
void Unselect(HBITMAP bitmap)
{
    if (Bitmap* b = FindBitmap(bitmap); b != nullptr && b->selections > 0) --b->selections;
}

// Reports only window contexts, since drawing in a memory context changes no window.
void NotifyChanged(const DeviceContext& dc, const RECT& rect)
{
    if (dc.kind == DeviceContext::Kind::Window && Hooks().changed != nullptr) Hooks().changed(dc.window, rect);
}

// Writes one pixel of a colour into a bitmap of either supported format.
void PutPixel(Bitmap& bitmap, int x, int y, COLORREF color)
{
    BYTE* row = bitmap.Row(y);
    if (bitmap.bitsPixel == 1) {
        // A monochrome bitmap keeps white for light colours and black for dark ones.
        const bool white = GetRValue(color) + GetGValue(color) + GetBValue(color) >= 3 * 128;
        // The leftmost pixel is the high bit: x = 10 gives byte 1 and mask 0x80 >> 2 = 0x20.
        const BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));
        if (white) row[x / 8] |= mask;
        else row[x / 8] &= static_cast<BYTE>(~mask);
        return;
    }
    BYTE* p = row + static_cast<std::size_t>(x) * 4;
    p[0] = GetBValue(color);
    p[1] = GetGValue(color);
    p[2] = GetRValue(color);
    p[3] = 0;
}

}  // namespace

DeviceContext* FindDC(HDC handle) { return Contexts().Find(handle); }

void SetSurfaceHooks(const SurfaceHooks& hooks) { HookStore() = hooks; }
const SurfaceHooks& Hooks() { return HookStore(); }

Bitmap* TargetOf(const DeviceContext& dc)
{
    switch (dc.kind) {
    case DeviceContext::Kind::Memory: return FindBitmap(dc.bitmap);
    case DeviceContext::Kind::Window:
        return Hooks().surfaceOf != nullptr ? FindBitmap(Hooks().surfaceOf(dc.window)) : nullptr;
    case DeviceContext::Kind::Display: return nullptr;
    }
    return nullptr;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HDC CreateDC(LPCSTR lpszDriver, LPCSTR, LPCSTR, const void*)
{
    // The null test must come first, because strcmp cannot take null; the match is case-sensitive.
    if (lpszDriver == nullptr || std::strcmp(lpszDriver, "DISPLAY") != 0) return nullptr;
    return AddContext(DeviceContext{});
}

HDC CreateCompatibleDC(HDC)
{
    DeviceContext dc;
    dc.kind = DeviceContext::Kind::Memory;
    dc.ownDefault = CreateBitmap(1, 1, 1, 1, nullptr);
    if (dc.ownDefault == nullptr) return nullptr;
    dc.bitmap = dc.ownDefault;
    // Counting the default bitmap as selected keeps it from being deleted or selected elsewhere
    // while this context holds it.
    ++FindBitmap(dc.bitmap)->selections;
    return AddContext(std::move(dc));
}

BOOL DeleteDC(HDC hdc)
{
    auto dc = Contexts().Remove(hdc);
    if (!dc) return FALSE;
    // Must precede DeleteObject, which refuses a bitmap that is still selected. A caller's bitmap
    // is only unselected and outlives the context.
    Unselect(dc->bitmap);
    if (dc->ownDefault != nullptr) DeleteObject(dc->ownDefault);
    return TRUE;
}

// Each call adds a new context to the table, so each needs its own ReleaseDC; a null window keeps
// the default display kind.
HDC GetDC(HWND hWnd)
{
    DeviceContext dc;
    if (hWnd != nullptr) {
        // A window without a surface (a control) still measures text in its font.
        dc.kind = DeviceContext::Kind::Window;
        dc.window = hWnd;
        if (Hooks().fontOf != nullptr) dc.font = Hooks().fontOf(hWnd);
    }
    return AddContext(std::move(dc));
}

int ReleaseDC(HWND, HDC hdc)
{
    return DeleteDC(hdc) ? 1 : 0;
}

std::size_t DeviceContextCount() { return Contexts().Count(); }

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hObject)
{
    DeviceContext* dc = FindDC(hdc);
    Object* object = FindObject(hObject);
    if (dc == nullptr || object == nullptr) return nullptr;
    if (std::holds_alternative<Bitmap>(object->value)) {
        // Only memory contexts take bitmaps, and a bitmap lives in one context at a time.
        auto& bitmap = std::get<Bitmap>(object->value);
        if (dc->kind != DeviceContext::Kind::Memory) return nullptr;
        const HBITMAP handle = reinterpret_cast<HBITMAP>(hObject);
        // Without this early return, the bitmap's own selection here would make the next check
        // refuse it.
        if (handle == dc->bitmap) return hObject;
        if (bitmap.selections > 0) return nullptr;
        const HBITMAP previous = dc->bitmap;
        Unselect(previous);
        dc->bitmap = handle;
        ++bitmap.selections;
        return previous;
    }
    if (std::holds_alternative<Font>(object->value)) {
        const HFONT previous = dc->font;
        dc->font = reinterpret_cast<HFONT>(hObject);
        // A null font means none was chosen yet, so the stock font is reported and the caller can
        // select it back later.
        return previous != nullptr ? static_cast<HGDIOBJ>(previous) : GetStockObject(SYSTEM_FONT);
    }
    // Whatever is neither a bitmap nor a font is taken as a brush.
    const HBRUSH previous = dc->brush;
    dc->brush = reinterpret_cast<HBRUSH>(hObject);
    return previous != nullptr ? static_cast<HGDIOBJ>(previous) : GetStockObject(WHITE_BRUSH);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight)
{
    const DeviceContext* dc = FindDC(hdc);
    if (dc == nullptr) return nullptr;
    // A memory context is compatible with the bitmap it holds; every other context is the display.
    int bitsPixel = kDisplayBitsPixel;
    // A fresh memory context therefore yields a monochrome bitmap, because its default is 1 bit
    // deep.
    if (dc->kind == DeviceContext::Kind::Memory)
        if (const Bitmap* current = FindBitmap(dc->bitmap)) bitsPixel = current->bitsPixel;
    return CreateBitmap(nWidth, nHeight, 1, static_cast<UINT>(bitsPixel), nullptr);
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    DeviceContext* dc = FindDC(hdc);
    // Cannot be mistaken for a previously set colour, since the setter clears the top byte.
    if (dc == nullptr) return 0xFFFFFFFF;
    return std::exchange(dc->textColor, color & 0x00FFFFFF);
}

COLORREF GetTextColor(HDC hdc)
{
    const DeviceContext* dc = FindDC(hdc);
    return dc != nullptr ? dc->textColor : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    DeviceContext* dc = FindDC(hdc);
    if (dc == nullptr) return 0xFFFFFFFF;
    return std::exchange(dc->bkColor, color & 0x00FFFFFF);
}

COLORREF GetBkColor(HDC hdc)
{
    const DeviceContext* dc = FindDC(hdc);
    return dc != nullptr ? dc->bkColor : 0;
}

int SetBkMode(HDC hdc, int mode)
{
    DeviceContext* dc = FindDC(hdc);
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->bkMode, mode);
}

int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr)
{
    DeviceContext* dc = FindDC(hdc);
    const Brush* brush = FindBrush(hbr);
    if (dc == nullptr || brush == nullptr || lprc == nullptr) return 0;
    // A hollow brush succeeds without painting, even where the context has no bitmap.
    if (brush->hollow) return 1;
    Bitmap* target = TargetOf(*dc);
    if (target == nullptr) return dc->kind == DeviceContext::Kind::Display ? 1 : 0;
    // Clips to the bitmap, right and bottom exclusive: (-5, -5, 10, 10) on 8 x 8 becomes (0, 0, 8,
    // 8). A rectangle wholly outside comes out empty, so nothing is drawn or reported, yet the
    // call returns 1.
    const RECT r{std::max(0, lprc->left), std::max(0, lprc->top), std::min(target->width, lprc->right),
                 std::min(target->height, lprc->bottom)};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) PutPixel(*target, x, y, brush->color);
    if (r.left < r.right && r.top < r.bottom) NotifyChanged(*dc, r);
    return 1;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    const DeviceContext* dc = FindDC(hdc);
    const Bitmap* target = dc != nullptr ? TargetOf(*dc) : nullptr;
    // RGB leaves the top byte zero, so this failure value never equals a real pixel.
    if (target == nullptr || x < 0 || y < 0 || x >= target->width || y >= target->height) return 0xFFFFFFFF;
    const BYTE* row = target->Row(y);
    if (target->bitsPixel == 1) return (row[x / 8] & (0x80 >> (x & 7))) != 0 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    const BYTE* p = row + static_cast<std::size_t>(x) * 4;
    return RGB(p[2], p[1], p[0]);
}

DWORD GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString)
{
    const DeviceContext* dc = FindDC(hdc);
    if (dc == nullptr || lpszString == nullptr || cbString < 0) return 0;
    const Font* font = FindFont(dc->font);
    // Covers a context with no font chosen as well as a handle that finds none.
    if (font == nullptr) font = FindFont(reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    const SIZE size = MeasureText(*font, lpszString, cbString);
    // An extent of 50 by 16 packs to 0x00100032.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}
