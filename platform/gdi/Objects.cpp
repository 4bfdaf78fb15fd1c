// GDI objects: bitmaps, brushes and fonts in one handle table, plus the stock objects.
#include "platform/Handles.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/ZeroedMemory.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::gdi {
namespace {

// The table is built on the first call, so code that runs during static initialisation can already
// use it.
HandleTable<Object, HGDIOBJ>& Objects()
{
    static HandleTable<Object, HGDIOBJ> table;
    return table;
}

HGDIOBJ AddObject(Object object) { return Objects().Add(std::make_unique<Object>(std::move(object))); }

// Gives null both for an unknown handle and for an object of another kind. The pointer reaches
// into the table's own record, so it must not be kept past DeleteObject.
template <class T>
T* FindAs(HGDIOBJ handle)
{
    Object* object = FindObject(handle);
    return object == nullptr ? nullptr : std::get_if<T>(&object->value);
}

}  // namespace

Object* FindObject(HGDIOBJ handle) { return Objects().Find(handle); }
Bitmap* FindBitmap(HBITMAP handle) { return FindAs<Bitmap>(handle); }
Brush* FindBrush(HBRUSH handle) { return FindAs<Brush>(handle); }
Font* FindFont(HFONT handle) { return FindAs<Font>(handle); }

// The deleter carries the size because FreeZeroed needs it again; Bits::size() reads it from there
// too.
Bits::Bits(std::size_t size) : m_data(static_cast<BYTE*>(AllocateZeroed(size)), FreeZeroedBits{size})
{
    if (!m_data) throw std::bad_alloc();
}

void FreeZeroedBits::operator()(BYTE* p) const noexcept { FreeZeroed(p, size); }

// 64-bit, so that no width overflows on the way to the size check.
std::uint64_t RowBytes(int width, int bitsPixel)
{
    // A negative width would wrap to a huge value here, so MakeBitmap refuses it before calling.
    const auto w = static_cast<std::uint64_t>(width);
    // Rounds up to whole 16-bit words: 17 pixels take 2 words, so 4 bytes. At 32 bits per pixel
    // the same width takes 68 bytes.
    if (bitsPixel == 1) return ((w + 15) / 16) * 2;
    return w * static_cast<std::uint64_t>(bitsPixel / 8);
}

std::optional<Bitmap> MakeBitmap(int width, int height, int bitsPixel)
{
    if (width <= 0 || height <= 0 || (bitsPixel != 1 && bitsPixel != kDisplayBitsPixel)) return std::nullopt;
    const std::uint64_t rowBytes = RowBytes(width, bitsPixel);
    // This check must precede the narrowing to int and the allocation. The product itself cannot
    // wrap: even the largest int for both sides, at 4 bytes a pixel, stays below 2^64.
    if (rowBytes * static_cast<std::uint64_t>(height) > kMaxBitmapBytes) return std::nullopt;
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.planes = 1;
    bitmap.bitsPixel = bitsPixel;
    bitmap.widthBytes = static_cast<int>(rowBytes);
    // Turns the exception from Bits into the same empty result as a refused size, so callers have
    // one failure to test.
    try {
        bitmap.bits = Bits(static_cast<std::size_t>(rowBytes * static_cast<std::uint64_t>(height)));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return bitmap;
}

HBITMAP AddBitmap(Bitmap bitmap) { return reinterpret_cast<HBITMAP>(AddObject(Object{std::move(bitmap), false})); }

}  // namespace platform::gdi

using namespace platform::gdi;

HGDIOBJ GetStockObject(int fnObject)
{
    // Made on first use and never deleted.
    static const auto stock = [] {
        // Slots not filled below stay null, so a number within range but without an object gives
        // null, just like one out of range.
        std::array<HGDIOBJ, 18> objects{};
        const auto brush = [](COLORREF c, bool hollow = false) {
            // The stock flag makes DeleteObject refuse the object and GdiObjectCount skip it.
            return AddObject(Object{Brush{c, hollow}, true});
        };
        objects[WHITE_BRUSH] = brush(RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = brush(RGB(192, 192, 192));
        objects[GRAY_BRUSH] = brush(RGB(128, 128, 128));
        objects[BLACK_BRUSH] = brush(RGB(0, 0, 0));
        objects[NULL_BRUSH] = brush(RGB(0, 0, 0), true);
        // No face and no size: the desktop's own user-interface font.
        objects[SYSTEM_FONT] = AddObject(Object{Font{"", 0, 400}, true});
        objects[DEFAULT_GUI_FONT] = AddObject(Object{Font{"", 0, 400}, true});
        return objects;
    }();
    if (fnObject < 0 || fnObject >= static_cast<int>(stock.size())) return nullptr;
    return stock[static_cast<std::size_t>(fnObject)];
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    // Keeps the three colour bytes and clears the top one: 0xFF123456 is stored as 0x00123456.
    return reinterpret_cast<HBRUSH>(AddObject(Object{Brush{color & 0x00FFFFFF, false}, false}));
}

HFONT CreatePointFont(int pointSize, LPCSTR faceName, int weight)
{
    // A size of zero or less becomes 8, so a font made here never carries the size 0 that marks
    // the desktop's own font.
    return reinterpret_cast<HFONT>(
        AddObject(Object{Font{faceName != nullptr ? faceName : "", pointSize > 0 ? pointSize : 8, weight}, false}));
}

BOOL DeleteObject(HGDIOBJ hObject)
{
    Object* object = FindObject(hObject);
    if (object == nullptr || object->stock) return FALSE;
    // A bitmap still selected into a device context is kept, and the caller must select it out
    // before deleting it. Brushes and fonts have no such count and go at once.
    if (const auto* bitmap = std::get_if<Bitmap>(&object->value); bitmap != nullptr && bitmap->selections > 0)
        return FALSE;
    Objects().Remove(hObject);
    return TRUE;
}

// Returns the number of bytes written, or 0 for an unknown handle, a null or too small buffer, or
// a font, which has no description here.
int GetObject(HGDIOBJ hObject, int cbBuffer, void* lpvObject)
{
    Object* object = FindObject(hObject);
    if (object == nullptr || lpvObject == nullptr) return 0;
    if (const auto* bitmap = std::get_if<Bitmap>(&object->value)) {
        if (cbBuffer < static_cast<int>(sizeof(BITMAP))) return 0;
        // The description's fields are 16 bits wide; larger bitmaps report the low bits, and
        // callers that store the description check that it describes the bitmap.
        BITMAP bm;
        bm.bmType = 0;
        // For example, a width of 70000 is reported as 4464, which is 70000 - 65536.
        bm.bmWidth = static_cast<std::int16_t>(bitmap->width);
        bm.bmHeight = static_cast<std::int16_t>(bitmap->height);
        bm.bmWidthBytes = static_cast<std::int16_t>(bitmap->widthBytes);
        bm.bmPlanes = static_cast<BYTE>(bitmap->planes);
        bm.bmBitsPixel = static_cast<BYTE>(bitmap->bitsPixel);
        bm.bmBits = 0;
        // Copied bytewise, so the caller's buffer need not be aligned for a BITMAP.
        std::memcpy(lpvObject, &bm, sizeof bm);
        return sizeof(BITMAP);
    }
    // Only the colour is reported, not the hollow flag, so NULL_BRUSH and BLACK_BRUSH look the
    // same to the caller.
    if (const auto* brush = std::get_if<Brush>(&object->value)) {
        if (cbBuffer < static_cast<int>(sizeof(COLORREF))) return 0;
        std::memcpy(lpvObject, &brush->color, sizeof(COLORREF));
        return sizeof(COLORREF);
    }
    return 0;
}

std::size_t GdiObjectCount()
{
    std::size_t n = 0;
    Objects().ForEach([&n](HGDIOBJ, const Object& object) { n += object.stock ? 0 : 1; });
    return n;
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitsPixel, const void* lpBits)
{
    // Bounds the depth while it is still unsigned, so the cast to int cannot turn it negative;
    // MakeBitmap then refuses the depths between 1 and 32.
    if (nPlanes != 1 || nBitsPixel > static_cast<UINT>(kDisplayBitsPixel)) return nullptr;
    std::optional<Bitmap> bitmap = MakeBitmap(nWidth, nHeight, static_cast<int>(nBitsPixel));
    if (!bitmap) return nullptr;
    // The caller must supply the full padded size: a monochrome bitmap of 17 x 2 reads 8 bytes.
    // Without bits the bitmap stays black.
    if (lpBits != nullptr) std::memcpy(bitmap->bits.data(), lpBits, bitmap->bits.size());
    return AddBitmap(std::move(*bitmap));
}

LONG GetBitmapBits(HBITMAP hbm, LONG cbBuffer, void* lpvBits)
{
    const Bitmap* bitmap = FindBitmap(hbm);
    // A negative count must be refused before the cast below, which would make it huge.
    if (bitmap == nullptr || lpvBits == nullptr || cbBuffer <= 0) return 0;
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(cbBuffer), bitmap->bits.size());
    std::memcpy(lpvBits, bitmap->bits.data(), n);
    return static_cast<LONG>(n);
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cBytes, const void* lpBits)
{
    Bitmap* bitmap = FindBitmap(hbm);
    if (bitmap == nullptr || lpBits == nullptr) return 0;
    // A shorter buffer changes only the first bytes, and the rest of the bitmap keeps its pixels;
    // excess input is ignored. A window showing the bitmap is not told.
    const auto n = std::min<std::size_t>(cBytes, bitmap->bits.size());
    std::memcpy(bitmap->bits.data(), lpBits, n);
    return static_cast<LONG>(n);
}
