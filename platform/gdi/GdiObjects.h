// The records behind GDI handles, shared by the files of the platform that draw, present or
// measure. Not part of the interface the program and framework see.
#pragma once

#include "platform/gdi/Gdi.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace platform::gdi {

// A bitmap's bits: a zeroed buffer of fixed size (see kernel/ZeroedMemory.h: a large bitmap is
// black without a pass over its memory).
struct FreeZeroedBits {
    std::size_t size = 0;
    void operator()(BYTE* p) const noexcept;
};

class Bits {
public:
    Bits() = default;
    explicit Bits(std::size_t size);  // throws std::bad_alloc

    BYTE* data() { return m_data.get(); }
    const BYTE* data() const { return m_data.get(); }
    std::size_t size() const { return m_data.get_deleter().size; }

private:
    std::unique_ptr<BYTE[], FreeZeroedBits> m_data;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    int planes = 1;
    int bitsPixel = 1;
    int widthBytes = 0;
    Bits bits;
    int selections = 0;  // device contexts holding it

    BYTE* Row(int y) { return bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(widthBytes); }
    const BYTE* Row(int y) const
    {
        return bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(widthBytes);
    }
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
std::uint64_t RowBytes(int width, int bitsPixel);

// A black bitmap of 1 or 32 bits per pixel, or nullopt for a size that is refused (not positive,
// or bits beyond kMaxBitmapBytes) or memory that is short.
std::optional<Bitmap> MakeBitmap(int width, int height, int bitsPixel);
// Enters a bitmap into the handle table.
HBITMAP AddBitmap(Bitmap bitmap);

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
