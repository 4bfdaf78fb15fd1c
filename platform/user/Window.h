// The window records behind HWNDs and their binding to toolkit widgets. Internal to platform/user.
#pragma once

#include "platform/user/User.h"

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QEventLoop;
class QIcon;

namespace platform::user {

struct WindowRecord;

// What a window class contributes: its own procedure ("default processing" of its windows) and the
// widget that shows its windows.
struct WindowClass {
    enum class Kind { Plain, Dialog, Button, Static, Edit, ComboBox, StatusBar };
    std::string name;
    Kind kind = Kind::Plain;
    WNDPROC proc = nullptr;  // the class procedure the window starts with
    UINT style = 0;
    HICON icon = nullptr;
    HBRUSH background = nullptr;
    HINSTANCE instance = nullptr;
    // Makes the widget (or widgets) of a new window; parent is the parent's client widget or, for
    // a top-level window, the owner's outer widget (or null).
    std::function<void(WindowRecord&, QWidget* parent)> makeWidget;
};

struct DialogState {
    DLGPROC proc = nullptr;
    int baseX = 6;  // dialog base units of the template's font
    int baseY = 13;
    HFONT font = nullptr;  // the template's font, owned by the dialog
    int defaultId = 0;     // 0: no default push button
    bool modal = false;
    bool ended = false;
    int result = 0;
    QEventLoop* loop = nullptr;
};

struct WindowRecord {
    HWND hwnd = nullptr;
    const WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    HWND parent = nullptr;  // child windows
    HWND owner = nullptr;   // top-level windows
    LONG_PTR userData = 0;
    std::string text;
    HMENU menu = nullptr;
    HFONT font = nullptr;
    HICON icon = nullptr;
    bool enabled = true;
    bool destroying = false;

    QPointer<QWidget> widget;  // the whole window (a top-level window's frame)
    QPointer<QWidget> client;  // the client area: children and client coordinates live here

    // Plain windows and dialogs keep their client pixels in a surface; the invalid part of it still
    // has to be painted by the window's WM_PAINT.
    HBITMAP surface = nullptr;
    QRect invalid;
    bool eraseNeeded = false;

    std::unique_ptr<DialogState> dialog;
    std::vector<HWND> children;  // in creation order, which is also the tab order

    WindowRecord() = default;
    WindowRecord(const WindowRecord&) = delete;
    WindowRecord& operator=(const WindowRecord&) = delete;
    ~WindowRecord();
};

WindowRecord* Find(HWND hwnd);
WindowRecord* FindByWidget(const QWidget* widget);
// The window a widget belongs to: the widget's own binding or its nearest bound ancestor within the
// same top-level widget.
HWND WindowOfWidget(const QWidget* widget);
const WindowClass* FindClass(const char* name);
void RegisterBuiltinClass(WindowClass cls);

// Sends a message through the window's current procedure. Exceptions propagate to the caller.
LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The same, for calls that come straight from the toolkit: nothing may propagate into it.
LRESULT DispatchFromToolkit(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept;

// ---- widget side ---------------------------------------------------------------------------------
// The mixin of every widget bound to a window.
class Binding {
public:
    virtual ~Binding() = default;
    HWND hwnd = nullptr;
    // Hands an event to the toolkit class's own handler: the default processing of the message
    // that the event became.
    virtual bool BaseEvent(QEvent* event) = 0;
};

// The toolkit event being processed, for the default processing of the messages it became.
struct CurrentEvent {
    HWND hwnd = nullptr;
    QEvent* event = nullptr;
    Binding* binding = nullptr;
    UINT message = 0;     // the message being dispatched for it
    bool passed = false;  // already handed to the toolkit
    CurrentEvent* outer = nullptr;
};
CurrentEvent* TopEvent();

class EventScope {
public:
    EventScope(HWND hwnd, QEvent* event, Binding* binding);
    ~EventScope();
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;
    void SetMessage(UINT message) { m_event.message = message; }
    bool Passed() const { return m_event.passed; }

private:
    CurrentEvent m_event;
};

// Default processing of a message that came from a toolkit event: passes the event to the toolkit
// class. Returns false when the message did not come from the current event.
bool PassCurrentEvent(HWND hwnd, UINT msg);

// Translates the common events of bound widgets into messages (keys, mouse, focus, close, resize,
// paint of surfaces) and dispatches them; returns the toolkit's answer for the event.
bool RouteEvent(QWidget& widget, Binding& binding, QEvent* event);

template <class Base>
class Bound : public Base, public Binding {
public:
    using Base::Base;
    bool BaseEvent(QEvent* event) override { return Base::event(event); }

protected:
    bool event(QEvent* event) override { return RouteEvent(*this, *this, event); }
};

// ---- keyboard ------------------------------------------------------------------------------------
struct KeyMessage {
    UINT vk = 0;
    LPARAM lParam = 0;
    bool system = false;  // Alt was down: WM_SYSKEYDOWN / WM_SYSCHAR
    int character = -1;   // the WM_CHAR code, when the key makes one
};
KeyMessage TranslateKey(const class QKeyEvent& event);
void NoteInputEvent(const QEvent& event);

// ---- surfaces and painting -----------------------------------------------------------------------
// Makes or resizes the window's surface to its client size; the whole surface becomes invalid.
void ResizeSurface(WindowRecord& record);
// Runs WM_ERASEBKGND and WM_PAINT for the invalid part, then presents the surface.
void PaintSurface(WindowRecord& record, QWidget& widget, const QRegion& exposed);
// The colours of a control or dialog, from WM_CTLCOLORxxx sent to its parent (or itself).
void ApplyControlColors(WindowRecord& record);

// ---- menus ---------------------------------------------------------------------------------------
void AttachMenuBar(WindowRecord& record);
void DetachMenuBar(WindowRecord& record);

// ---- helpers -------------------------------------------------------------------------------------
QIcon IconOf(HICON icon);
// The icon's picture; a null image for a handle that is none.
QImage ImageOf(HICON icon);
// An icon file's largest uncompressed picture of up to 24 bits, its mask as transparency; a null
// image for anything else.
QImage DecodeIcon(std::span<const BYTE> file);
QString ToQString(const std::string& s);
std::string FromQString(const QString& s);
QWidget* OuterWidget(HWND hwnd);
// Dialog manager: the next or previous tab-stop control of a dialog.
void DialogFocusNext(HWND hDlg, bool previous);

}  // namespace platform::user
