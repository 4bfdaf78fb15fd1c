// Plain windows (every class a program registers): a widget with a surface for the client pixels,
// and for top-level windows a frame around it that carries the menu bar. DefWindowProc lives here.
#include "platform/user/Window.h"

#include "platform/gdi/GdiObjects.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace platform::user {
namespace {

// Holds the client pixels on screen. The surface covers the whole client area, so
// WA_OpaquePaintEvent keeps the toolkit from filling the background before each paint, which would
// flicker.
class PlainWidget : public Bound<QWidget> {
public:
    explicit PlainWidget(QWidget* parent) : Bound<QWidget>(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }
};

// The Qt::Window flag makes this a separate top-level window even when it has an owner. The owner
// is still its toolkit parent, so it stays above the owner and is deleted with it.
class FrameWidget : public Bound<QWidget> {
public:
    explicit FrameWidget(QWidget* owner) : Bound<QWidget>(owner, Qt::Window) {}
};

// The image borrows the bitmap's bits without copying them, so it must not be used after the
// bitmap is deleted.
QImage SurfaceImage(const gdi::Bitmap& bitmap)
{
    return QImage(bitmap.bits.data(), bitmap.width, bitmap.height, bitmap.widthBytes, QImage::Format_RGB32);
}

// The window whose WM_PAINT is being dispatched by PaintSurface, or null outside of that.
HWND g_paintingWindow = nullptr;

HBITMAP SurfaceOf(HWND hwnd)
{
    const WindowRecord* r = Find(hwnd);
    return r == nullptr ? nullptr : r->surface;
}

void SurfaceChanged(HWND hwnd, const RECT& rect)
{
    // While a window paints, what it draws is presented as soon as it is done.
    if (hwnd == g_paintingWindow) return;
    WindowRecord* r = Find(hwnd);
    // RECT excludes its right and bottom edges, while a QRect built from two points includes both.
    // A rectangle from 0 to 10 therefore becomes the points 0 to 9, still 10 pixels wide.
    if (r != nullptr && r->client != nullptr)
        r->client->update(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
}

HFONT FontOf(HWND hwnd)
{
    const WindowRecord* r = Find(hwnd);
    return r == nullptr ? nullptr : r->font;
}

// Brushes are made on first use and shared from then on, so callers must not delete them. Each
// keeps the colour it was created with. An index outside the table gets the button face brush.
HBRUSH SysColorBrush(int index)
{
    static HBRUSH brushes[COLOR_BTNTEXT + 1] = {};
    if (index < 0 || index > COLOR_BTNTEXT) index = COLOR_BTNFACE;
    if (brushes[index] == nullptr) brushes[index] = CreateSolidBrush(GetSysColor(index));
    return brushes[index];
}

// A class background given as a system colour is the colour's index plus one, as a handle value.
HBRUSH ClassBackground(const WindowRecord& r)
{
    const HBRUSH brush = r.windowClass->background;
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // COLOR_WINDOW + 1 gives the brush of COLOR_WINDOW. Zero is excluded, so a class without a
    // background yields null, which WM_ERASEBKGND takes as nothing to fill.
    if (value > 0 && value <= COLOR_BTNTEXT + 1) return SysColorBrush(static_cast<int>(value) - 1);
    return brush;
}

}  // namespace

void InstallSurfaceHooks()
{
    gdi::SetSurfaceHooks(gdi::SurfaceHooks{&SurfaceOf, &SurfaceChanged, &FontOf});
}

void MakePlainWidgets(WindowRecord& record, QWidget* parent)
{
    // A child needs no frame, so one widget is both the outer widget and the client. A top-level
    // window gets two, and both carry the same hwnd.
    if ((record.style & WS_CHILD) != 0) {
        auto* w = new PlainWidget(parent);
        w->hwnd = record.hwnd;
        record.widget = w;
        record.client = w;
        return;
    }
    auto* frame = new FrameWidget(parent);
    frame->hwnd = record.hwnd;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* client = new PlainWidget(frame);
    client->hwnd = record.hwnd;
    layout->addWidget(client, 1);
    frame->setWindowTitle(ToQString(record.text));
    if (const QIcon icon = IconOf(record.icon); !icon.isNull()) frame->setWindowIcon(icon);
    record.widget = frame;
    record.client = client;
}

// Matches the surface to the client widget's size, with a minimum of 1 x 1. Old pixels are not
// carried over: the new surface is marked wholly invalid and due for erasing, so the next
// PaintSurface has the window redraw it all.
void ResizeSurface(WindowRecord& record)
{
    if (record.client == nullptr) return;
    const int w = std::max(1, record.client->width());
    const int h = std::max(1, record.client->height());
    if (const gdi::Bitmap* old = gdi::FindBitmap(record.surface); old != nullptr && old->width == w && old->height == h)
        return;
    const HBITMAP surface = CreateBitmap(w, h, 1, kDisplayBitsPixel, nullptr);
    if (surface == nullptr) return;
    // The old surface goes only once its replacement exists; if creation fails, the window keeps
    // drawing into the old one.
    if (record.surface != nullptr) DeleteObject(record.surface);
    record.surface = surface;
    record.invalid = QRect(0, 0, w, h);
    record.eraseNeeded = true;
}

// Lets the window bring its surface up to date through WM_PAINT if a part is invalid, then copies
// the exposed parts to the widget. If nothing is invalid, the stored pixels are shown without
// troubling the window.
void PaintSurface(WindowRecord& record, QWidget& widget, const QRegion& exposed)
{
    const HWND hwnd = record.hwnd;
    if (!record.invalid.isEmpty()) {
        // Painting can nest when a handler causes another window to paint, so the outer window is
        // put back afterwards instead of null.
        const HWND outer = std::exchange(g_paintingWindow, hwnd);
        DispatchFromToolkit(hwnd, WM_PAINT, 0, 0);
        g_paintingWindow = outer;
    }
    // The handler may have destroyed the window, so the record is looked up again by handle; the
    // reference passed in must not be used from here on.
    WindowRecord* r = Find(hwnd);
    if (r == nullptr) return;
    // A window that did not paint its invalid part has accepted it as it is.
    r->invalid = QRect();
    r->eraseNeeded = false;
    const gdi::Bitmap* bitmap = gdi::FindBitmap(r->surface);
    if (bitmap == nullptr) return;
    QPainter painter(&widget);
    const QImage image = SurfaceImage(*bitmap);
    // Surface and widget share the same coordinates, so each exposed rectangle is both source and
    // target.
    for (const QRect& rect : exposed) painter.drawImage(rect.topLeft(), image, rect);
}

}  // namespace platform::user

using namespace platform::user;

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr || lpPaint == nullptr) return nullptr;
    *lpPaint = PAINTSTRUCT{};
    const QRect invalid = r->invalid;
    const bool erase = r->eraseNeeded;
    // The invalid state is taken over before WM_ERASEBKGND goes out. The record is not touched
    // after that send, so a handler may even destroy the window.
    r->invalid = QRect();
    r->eraseNeeded = false;
    const HDC hdc = GetDC(hWnd);
    lpPaint->hdc = hdc;
    // QRect's right() and bottom() are the last pixels inside, RECT's are one past them: an area
    // 100 wide at 0 has right() 99 and gives rcPaint.right 100. With nothing invalid, rcPaint
    // stays all zero.
    if (!invalid.isEmpty())
        lpPaint->rcPaint = RECT{invalid.left(), invalid.top(), invalid.right() + 1, invalid.bottom() + 1};
    lpPaint->fErase = erase ? TRUE : FALSE;
    // A nonzero answer means the background was filled. Otherwise fErase stays TRUE and tells the
    // painter to do it.
    if (erase && hdc != nullptr && SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0)
        lpPaint->fErase = FALSE;
    return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    // Only the device context is left to give back, as BeginPaint has already cleared the invalid
    // part.
    if (lpPaint != nullptr && lpPaint->hdc != nullptr) ReleaseDC(hWnd, lpPaint->hdc);
    return TRUE;
}

LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr) return 0;
    switch (Msg) {
    case WM_NCCREATE: return TRUE;
    case WM_CREATE: return 0;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<const char*>(lParam);
        r->text = text != nullptr ? text : "";
        // Only top-level windows show their text as a title; a child just stores it.
        if ((r->style & WS_CHILD) == 0 && r->widget != nullptr) r->widget->setWindowTitle(ToQString(r->text));
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        // wParam is the buffer's size including the terminator: with 5 bytes, "Status" is cut to
        // "Stat" and 4 is returned.
        const std::size_t n = std::min<std::size_t>(r->text.size(), wParam - 1);
        std::memcpy(buffer, r->text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(r->text.size());
    case WM_SETFONT: r->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(r->font);
    case WM_SETICON:
        r->icon = reinterpret_cast<HICON>(lParam);
        if (r->widget != nullptr) r->widget->setWindowIcon(IconOf(r->icon));
        return 0;
    // Even without drawing, the BeginPaint and EndPaint pair clears the invalid part and has the
    // background erased if that is due.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        const HBRUSH brush = ClassBackground(*r);
        // Returning 0 leaves fErase set in BeginPaint, so the window's own painting learns that
        // the background is still to be filled.
        if (brush == nullptr) return 0;
        RECT rect{};
        GetClientRect(hWnd, &rect);
        FillRect(reinterpret_cast<HDC>(wParam), &rect, brush);
        return 1;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        // This is the shared brush from SysColorBrush, so the receiver must not delete it.
        return reinterpret_cast<LRESULT>(SysColorBrush(COLOR_BTNFACE));
    default: break;
    }
    PassCurrentEvent(hWnd, Msg);
    return 0;
}
