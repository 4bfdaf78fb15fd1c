// Toolkit events become messages here: keys, mouse buttons, focus, closing, resizing and painting.
#include "platform/user/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QResizeEvent>

#include <array>
#include <utility>

namespace platform::user {
namespace {

// Turns toolkit events that reach a bound widget into window messages, and hands those it does not
// translate back to the widget's own toolkit class through BaseEvent. RouteEvent finds the window
// record, then chooses by event type and by whether the widget is the window's client or its outer
// widget. Key events go on to RouteKey, which builds its messages from TranslateKey and
// VirtualKey. Where the toolkit's own handling matters, the message is dispatched inside an
// EventScope, and the scope's answer decides whether the event must be accepted here. The two
// focus cases share g_lastFocus.
struct KeyMapping {
    int qtKey;
    UINT vk;
};

// Keys whose virtual-key code is not their own character code.
constexpr std::array kKeyMap{
    KeyMapping{Qt::Key_Backspace, VK_BACK},   KeyMapping{Qt::Key_Tab, VK_TAB},
    KeyMapping{Qt::Key_Backtab, VK_TAB},      KeyMapping{Qt::Key_Return, VK_RETURN},
    KeyMapping{Qt::Key_Enter, VK_RETURN},     KeyMapping{Qt::Key_Shift, VK_SHIFT},
    KeyMapping{Qt::Key_Control, VK_CONTROL},  KeyMapping{Qt::Key_Alt, VK_MENU},
    KeyMapping{Qt::Key_Pause, VK_PAUSE},      KeyMapping{Qt::Key_CapsLock, VK_CAPITAL},
    KeyMapping{Qt::Key_Escape, VK_ESCAPE},    KeyMapping{Qt::Key_Space, VK_SPACE},
    KeyMapping{Qt::Key_PageUp, VK_PRIOR},     KeyMapping{Qt::Key_PageDown, VK_NEXT},
    KeyMapping{Qt::Key_End, VK_END},          KeyMapping{Qt::Key_Home, VK_HOME},
    KeyMapping{Qt::Key_Left, VK_LEFT},        KeyMapping{Qt::Key_Up, VK_UP},
    KeyMapping{Qt::Key_Right, VK_RIGHT},      KeyMapping{Qt::Key_Down, VK_DOWN},
    KeyMapping{Qt::Key_Insert, VK_INSERT},    KeyMapping{Qt::Key_Delete, VK_DELETE},
    KeyMapping{Qt::Key_NumLock, VK_NUMLOCK},  KeyMapping{Qt::Key_ScrollLock, VK_SCROLL},
    KeyMapping{Qt::Key_Semicolon, 0xBA},      KeyMapping{Qt::Key_Colon, 0xBA},
    KeyMapping{Qt::Key_Equal, 0xBB},          KeyMapping{Qt::Key_Plus, 0xBB},
    KeyMapping{Qt::Key_Comma, 0xBC},          KeyMapping{Qt::Key_Less, 0xBC},
    KeyMapping{Qt::Key_Minus, 0xBD},          KeyMapping{Qt::Key_Underscore, 0xBD},
    KeyMapping{Qt::Key_Period, 0xBE},         KeyMapping{Qt::Key_Greater, 0xBE},
    KeyMapping{Qt::Key_Slash, 0xBF},          KeyMapping{Qt::Key_Question, 0xBF},
    KeyMapping{Qt::Key_QuoteLeft, 0xC0},      KeyMapping{Qt::Key_AsciiTilde, 0xC0},
    KeyMapping{Qt::Key_BracketLeft, 0xDB},    KeyMapping{Qt::Key_BraceLeft, 0xDB},
    KeyMapping{Qt::Key_Backslash, 0xDC},      KeyMapping{Qt::Key_Bar, 0xDC},
    KeyMapping{Qt::Key_BracketRight, 0xDD},   KeyMapping{Qt::Key_BraceRight, 0xDD},
    KeyMapping{Qt::Key_Apostrophe, 0xDE},     KeyMapping{Qt::Key_QuoteDbl, 0xDE},
};

// Tries the contiguous ranges first, then searches the table, and gives 0 for a key in neither. A
// digit depends on the keypad modifier: Key_5 is 0x35, and from the keypad it becomes 0x60 + 5 =
// 0x65.
UINT VirtualKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Qt's codes for letters and digits are their uppercase ASCII codes, which are also the
    // virtual-key codes, so no table entry is needed.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (modifiers & Qt::KeypadModifier) ? 0x60u + static_cast<UINT>(key - Qt::Key_0) : static_cast<UINT>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    // Qt names a key by the symbol typed, so the shifted and unshifted symbols of one key are
    // separate entries with the same code: Key_Semicolon and Key_Colon both give 0xBA.
    for (const auto& m : kKeyMap)
        if (m.qtKey == key) return m.vk;
    return 0;
}

// The character a key press makes, from the key and the modifiers: test events and real events
// agree on those, not on the event's text.
int CharacterOf(const QKeyEvent& e)
{
    const int key = e.key();
    const auto mods = e.modifiers();
    const bool ctrl = (mods & Qt::ControlModifier) != 0;
    const bool alt = (mods & Qt::AltModifier) != 0;
    // Control with a letter gives its control code, so Ctrl+C is 3. Ctrl together with Alt is left
    // out, because layouts use that pair (AltGr) to type ordinary characters, which are found
    // further down from the text.
    if (ctrl && !alt) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 1;
        if (key == Qt::Key_BracketLeft) return 0x1B;
        if (key == Qt::Key_Backslash) return 0x1C;
        if (key == Qt::Key_BracketRight) return 0x1D;
        if (key == Qt::Key_Backspace) return 0x7F;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return 0x0A;
        // Returning here keeps other Ctrl combinations from reaching the text and key fallbacks,
        // which would report a plain character.
        return -1;
    }
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    default: break;
    }
    // Printable keys: the event's text carries the layout's character (shifted or not). A text of
    // more than one byte is not a character of this system's 8-bit set.
    const QString text = e.text();
    if (text.size() == 1) {
        const QChar c = text.at(0);
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) return c.unicode();
        if (c.unicode() >= 0x80) return -2;  // a character, but not a single byte
        return -1;
    }
    // Reached when the event's text is not exactly one character, for example empty. Qt's letter
    // codes are uppercase, so without Shift Key_A becomes 0x41 - 0x41 + 'a' = 'a'.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        int c = key;
        if (key >= Qt::Key_A && key <= Qt::Key_Z && (mods & Qt::ShiftModifier) == 0) c = key - Qt::Key_A + 'a';
        return c;
    }
    return -1;
}

// The window whose client last received FocusIn, or null once that same window has had its
// FocusOut.
HWND g_lastFocus = nullptr;

LPARAM MouseParam(const QMouseEvent& e)
{
    // Positions are relative to the widget and can be negative when a drag leaves it. Going
    // through 16 signed bits keeps the sign for a reader that takes the word as signed: x = -5 is
    // stored as 0xFFFB.
    const QPoint p = e.position().toPoint();
    return MAKELPARAM(static_cast<WORD>(static_cast<std::int16_t>(p.x())), static_cast<WORD>(static_cast<std::int16_t>(p.y())));
}

// Qt's buttons() is the state after the event, so a left press includes 0x0001 and the matching
// release does not. A left press with Shift held gives 0x0001 | 0x0004 = 0x0005.
WPARAM MouseFlags(const QMouseEvent& e)
{
    WPARAM flags = 0;
    if (e.buttons() & Qt::LeftButton) flags |= 0x0001;   // MK_LBUTTON
    if (e.buttons() & Qt::RightButton) flags |= 0x0002;  // MK_RBUTTON
    if (e.modifiers() & Qt::ShiftModifier) flags |= 0x0004;
    if (e.modifiers() & Qt::ControlModifier) flags |= 0x0008;
    if (e.buttons() & Qt::MiddleButton) flags |= 0x0010;
    return flags;
}

// Dispatches one message made from the event and tells whether the toolkit handled it.
bool DispatchEventMessage(EventScope& scope, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    scope.SetMessage(msg);
    DispatchFromToolkit(hwnd, msg, wParam, lParam);
    return scope.Passed();
}

bool RouteKey(QWidget& widget, Binding& binding, QKeyEvent* e)
{
    // Kept as a copy because the handlers called below may destroy the window, and the handle is
    // what IsWindow is asked about afterwards.
    const HWND hwnd = binding.hwnd;
    // A key that a child ignored travels up to its parents; only the window with the focus turns
    // it into messages. The others let their toolkit class see it (the dialog manager lives there).
    const QWidget* focus = QApplication::focusWidget();
    // With no focus widget at all, a top-level window takes the key itself.
    const bool own = focus == &widget || (focus == nullptr && widget.isWindow());
    if (!own) return binding.BaseEvent(e);
    // Tab moves the focus through the dialog's controls before any control sees it.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0)
        return binding.BaseEvent(e);

    const KeyMessage key = TranslateKey(*e);
    if (e->type() == QEvent::KeyRelease) {
        EventScope scope(hwnd, e, &binding);
        // If the toolkit did not handle the message, the event is accepted here so that it does
        // not travel on to the parents. Otherwise the accepted flag stays as the toolkit left it.
        if (!DispatchEventMessage(scope, hwnd, key.system ? WM_SYSKEYUP : WM_KEYUP, key.vk, key.lParam)) e->accept();
        return true;
    }
    bool passed = false;
    {
        // Each message has its own scope, and the braces end this one before the character message
        // opens the next.
        EventScope scope(hwnd, e, &binding);
        passed = DispatchEventMessage(scope, hwnd, key.system ? WM_SYSKEYDOWN : WM_KEYDOWN, key.vk, key.lParam);
    }
    // The key-down handler may have destroyed the window, in which case no character follows. Keys
    // without a character, such as the arrows, carry -1 and stop here too.
    if (key.character >= 0 && IsWindow(hwnd)) {
        EventScope scope(hwnd, e, &binding);
        // The dispatch stands to the left of the || on purpose: with passed first, a handled
        // key-down would short-circuit and the character message would not be sent.
        passed = DispatchEventMessage(scope, hwnd, key.system ? WM_SYSCHAR : WM_CHAR,
                                      static_cast<WPARAM>(key.character), key.lParam) || passed;
    }
    if (!passed) e->accept();
    return true;
}

}  // namespace

// The keyboard filter of the message loop calls this as well as RouteKey, so the filter and the
// window see the same code and flags for one key press.
KeyMessage TranslateKey(const QKeyEvent& e)
{
    KeyMessage k;
    k.vk = VirtualKey(e.key(), e.modifiers());
    const bool alt = (e.modifiers() & Qt::AltModifier) != 0;
    k.system = alt || e.key() == Qt::Key_F10;
    // Bit 0 is a repeat count of one. Bit 30 says the key was already down and bit 31 that it is
    // being released, so a plain release gives 0xC0000001 and an auto-repeated press 0x40000001.
    k.lParam = 1 | (alt ? KF_ALTDOWN_LPARAM : 0);
    if (e.isAutoRepeat()) k.lParam |= LPARAM{1} << 30;
    if (e.type() == QEvent::KeyRelease) k.lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    const int c = CharacterOf(e);
    // A character outside the single-byte range (-2) is treated like no character, so RouteKey
    // sends no WM_CHAR for it.
    k.character = c == -2 ? -1 : c;
    return k;
}

bool RouteEvent(QWidget& widget, Binding& binding, QEvent* event)
{
    const HWND hwnd = binding.hwnd;
    WindowRecord* r = Find(hwnd);
    if (r == nullptr) {
        // A destroyed window's widget waits for deletion: it answers nothing.
        if (event->type() == QEvent::Close) event->ignore();
        return event->type() == QEvent::Close ? true : binding.BaseEvent(event);
    }
    const bool isClient = &widget == r->client.data();
    const bool isOuter = &widget == r->widget.data();

    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return RouteKey(widget, binding, static_cast<QKeyEvent*>(event));

    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Noted before the client test, so input on the window's other widgets counts too.
        NoteInputEvent(*e);
        if (!isClient) break;
        UINT msg = 0;
        // Only moves and the left button become messages; other buttons go to the toolkit class. A
        // class without CS_DBLCLKS gets the second press of a double click as another
        // WM_LBUTTONDOWN.
        if (event->type() == QEvent::MouseMove) msg = WM_MOUSEMOVE;
        else if (e->button() != Qt::LeftButton) break;
        else if (event->type() == QEvent::MouseButtonPress) msg = WM_LBUTTONDOWN;
        else if (event->type() == QEvent::MouseButtonRelease) msg = WM_LBUTTONUP;
        else msg = (r->windowClass->style & CS_DBLCLKS) != 0 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        EventScope scope(hwnd, event, &binding);
        if (!DispatchEventMessage(scope, hwnd, msg, MouseFlags(*e), MouseParam(*e))) e->accept();
        return true;
    }

    case QEvent::FocusIn: {
        if (!isClient) break;
        // Stored before the dispatch, so a focus change made by the WM_SETFOCUS handler already
        // finds this window as the current one.
        const HWND previous = std::exchange(g_lastFocus, hwnd);
        EventScope scope(hwnd, event, &binding);
        DispatchEventMessage(scope, hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous == hwnd ? nullptr : previous), 0);
        return true;
    }
    case QEvent::FocusOut: {
        if (!isClient) break;
        const HWND next = WindowOfWidget(QApplication::focusWidget());
        // Cleared only if it still names this window, so that a newer holder of the focus is not
        // wiped out.
        if (g_lastFocus == hwnd) g_lastFocus = nullptr;
        EventScope scope(hwnd, event, &binding);
        DispatchEventMessage(scope, hwnd, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next == hwnd ? nullptr : next), 0);
        return true;
    }

    case QEvent::Close: {
        // Closing is the window procedure's decision (DefWindowProc destroys the window); the
        // toolkit never closes a bound window on its own.
        event->ignore();
        if (!isOuter) return true;
        EventScope scope(hwnd, event, &binding);
        scope.SetMessage(WM_CLOSE);
        DispatchFromToolkit(hwnd, WM_CLOSE, 0, 0);
        // Set again after the dispatch, so nothing that ran in the procedure can leave the event
        // accepted.
        event->ignore();
        return true;
    }

    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
        NoteInputEvent(*event);
        if (!isOuter || !widget.isWindow()) break;
        const bool active = event->type() == QEvent::WindowActivate;
        DispatchFromToolkit(hwnd, WM_ACTIVATE, active ? 1 : 0, 0);
        return binding.BaseEvent(event);
    }

    case QEvent::Resize: {
        const bool handled = binding.BaseEvent(event);
        if (!isClient) return handled;
        // The surface takes its new size before WM_SIZE goes out, so a handler that draws at once
        // finds it resized.
        if (r->surface != nullptr || r->windowClass->kind == WindowClass::Kind::Plain ||
            r->windowClass->kind == WindowClass::Kind::Dialog)
            ResizeSurface(*r);
        // Width is the low word and height the high word: 640 by 480 gives 0x01E00280.
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        DispatchFromToolkit(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
        return handled;
    }

    case QEvent::Move: {
        const bool handled = binding.BaseEvent(event);
        if (isOuter) {
            const QPoint p = static_cast<QMoveEvent*>(event)->pos();
            DispatchFromToolkit(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())));
        }
        return handled;
    }

    case QEvent::Paint:
        // An existing surface takes precedence, even for an edit. A client with neither a surface
        // nor the Edit kind is painted by its toolkit class.
        if (isClient && r->surface != nullptr) {
            PaintSurface(*r, widget, static_cast<QPaintEvent*>(event)->region());
            return true;
        }
        if (isClient && r->windowClass->kind == WindowClass::Kind::Edit) {
            // The edit paints itself, as the default processing of its WM_PAINT.
            EventScope scope(hwnd, event, &binding);
            DispatchEventMessage(scope, hwnd, WM_PAINT, 0, 0);
            return true;
        }
        break;

    case QEvent::Show:
        if (isOuter) ApplyControlColors(*r);
        break;

    default: break;
    }
    return binding.BaseEvent(event);
}

}  // namespace platform::user
