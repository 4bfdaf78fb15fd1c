// The keyboard's state, screen metrics, system colours, beeps and message boxes.
#include "platform/user/Window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QStyle>

#include <array>
#include <set>

namespace platform::user {
bool QueryX11Locks(bool& caps, bool& num, bool& scroll);  // X11Locks.cpp

namespace {

// Lock states are held twice: caps, num and scroll are flipped by key presses seen here, and the
// x-prefixed ones are the X server's last answer. fromX tells which set GetKeyState uses.
struct KeyboardState {
    Qt::KeyboardModifiers modifiers;
    std::set<UINT> down;
    // Lock lights as seen from key presses, for window systems that cannot be asked.
    bool caps = false, num = false, scroll = false;
    // Starts true so that the first query asks the server.
    bool locksDirty = true;
    bool xCaps = false, xNum = false, xScroll = false;
    bool fromX = false;
};

KeyboardState& Keyboard()
{
    static KeyboardState state;
    return state;
}

// Reads the lock lights from the X server, once after each batch of input.
bool ReadXLocks(KeyboardState& k)
{
    // While nothing has marked the locks dirty, the last outcome is reused, including a failed
    // one, so repeated GetKeyState calls cost no further server queries.
    if (!k.locksDirty) return k.fromX;
    k.fromX = QueryX11Locks(k.xCaps, k.xNum, k.xScroll);
    k.locksDirty = false;
    return k.fromX;
}

// One counter per beep type below 0x50; MessageBeep counts larger types in slot 0.
std::array<unsigned, 0x50> g_beeps{};

}  // namespace

// Records what an input event says about the keyboard, for GetKeyState to answer from later. It
// neither consumes the event nor sends messages.
void NoteInputEvent(const QEvent& event)
{
    KeyboardState& k = Keyboard();
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& e = static_cast<const QKeyEvent&>(event);
        const bool press = event.type() == QEvent::KeyPress;
        k.modifiers = e.modifiers();
        const UINT vk = TranslateKey(e).vk;
        if (press) k.down.insert(vk);
        else k.down.erase(vk);
        // A held key repeats its press event, but the lock changes only once, so repeats must not
        // flip it again.
        if (press && !e.isAutoRepeat()) {
            if (vk == VK_CAPITAL) k.caps = !k.caps;
            if (vk == VK_NUMLOCK) k.num = !k.num;
            if (vk == VK_SCROLL) k.scroll = !k.scroll;
        }
        // The modifier keys themselves: a release leaves their own bit set in the event.
        if (!press) {
            if (vk == VK_SHIFT) k.modifiers &= ~Qt::ShiftModifier;
            if (vk == VK_CONTROL) k.modifiers &= ~Qt::ControlModifier;
            if (vk == VK_MENU) k.modifiers &= ~Qt::AltModifier;
        }
        // Any key may have changed a lock. Marking the cache stale puts the server query off until
        // someone asks for a lock key.
        k.locksDirty = true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    // Mouse events carry the modifiers too, which corrects the state if a modifier changed while
    // the keyboard events went elsewhere.
    case QEvent::MouseMove: k.modifiers = static_cast<const QMouseEvent&>(event).modifiers(); break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        k.locksDirty = true;
        // A key released while another program is active sends no release here, so without
        // clearing it would seem held down for good.
        k.down.clear();
        break;
    default: break;
    }
}

// Reads the application palette on each call, so a changed palette shows at once. Indexes without
// a case of their own get the window colour, the same as COLOR_BTNFACE.
QColor SysQColor(int index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case COLOR_WINDOW: return palette.color(QPalette::Base);
    case COLOR_WINDOWTEXT: return palette.color(QPalette::Text);
    case COLOR_BTNTEXT: return palette.color(QPalette::ButtonText);
    case COLOR_BTNFACE:
    default: return palette.color(QPalette::Window);
    }
}

}  // namespace platform::user

using namespace platform::user;

short GetKeyState(int nVirtKey)
{
    KeyboardState& k = Keyboard();
    bool down = k.down.count(static_cast<UINT>(nVirtKey)) != 0;
    switch (nVirtKey) {
    // The three modifiers come from the event flags, not from the set of held keys, since mouse
    // events refresh the flags and deactivation does not clear them.
    case VK_SHIFT: down = (k.modifiers & Qt::ShiftModifier) != 0; break;
    case VK_CONTROL: down = (k.modifiers & Qt::ControlModifier) != 0; break;
    case VK_MENU: down = (k.modifiers & Qt::AltModifier) != 0; break;
    default: break;
    }
    bool toggled = false;
    if (nVirtKey == VK_CAPITAL || nVirtKey == VK_NUMLOCK || nVirtKey == VK_SCROLL) {
        const bool fromX = ReadXLocks(k);
        if (nVirtKey == VK_CAPITAL) toggled = fromX ? k.xCaps : k.caps;
        if (nVirtKey == VK_NUMLOCK) toggled = fromX ? k.xNum : k.num;
        if (nVirtKey == VK_SCROLL) toggled = fromX ? k.xScroll : k.scroll;
    }
    // 0x8000 is the sign bit of a 16-bit short, so a held key reads as negative. Caps Lock held
    // down with its light on gives 0x8001.
    return static_cast<short>((down ? 0x8000 : 0) | (toggled ? 1 : 0));
}

// Also answers before the toolkit has started, with a 640 x 480 screen and fixed sizes in place of
// style metrics. An unknown index gives 0.
int GetSystemMetrics(int nIndex)
{
    const QScreen* screen = qGuiApp != nullptr ? QGuiApplication::primaryScreen() : nullptr;
    const QRect all = screen != nullptr ? screen->geometry() : QRect(0, 0, 640, 480);
    const QRect available = screen != nullptr ? screen->availableGeometry() : all;
    const QStyle* style = qApp != nullptr ? QApplication::style() : nullptr;
    switch (nIndex) {
    case SM_CXSCREEN: return all.width();
    case SM_CYSCREEN: return all.height();
    case SM_CXFULLSCREEN: return available.width();
    case SM_CYFULLSCREEN: return available.height();
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CYCAPTION: return style != nullptr ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 4;
    case SM_CYMENU: return style != nullptr ? style->pixelMetric(QStyle::PM_MenuBarItemSpacing) + 20 : 20;
    default: return 0;
    }
}

DWORD GetSysColor(int nIndex)
{
    // There is no palette without an application object, so every index is light gray until then.
    if (qApp == nullptr) return RGB(192, 192, 192);
    const QColor c = SysQColor(nIndex);
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

BOOL MessageBeep(UINT uType)
{
    // Counted before the sound and even without an application, so tests can check beeps without a
    // display.
    ++g_beeps[uType < g_beeps.size() ? uType : 0];
    if (qApp != nullptr) QApplication::beep();
    return TRUE;
}

// Types from 0x50 up read as 0 here; their beeps are found under type 0.
unsigned platform::BeepCount(UINT type) { return type < g_beeps.size() ? g_beeps[type] : 0; }
void platform::ResetBeepCount() { g_beeps.fill(0); }

// Shows a modal box and returns the ID of the chosen button, or 0 if the window system is not
// started. The box runs its own event loop, so other windows go on receiving events while it is
// open.
int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    if (!platform::Started()) return 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The low byte of uType holds two choices: 0x24 splits into 0x20 for the icon and 0x04 for the
    // buttons. Unknown values mean no icon and a lone OK button.
    switch (uType & 0xF0) {
    case MB_ICONHAND: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (uType & 0x0F) {
    case MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MB_YESNOCANCEL: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MB_YESNO: buttons = QMessageBox::Yes | QMessageBox::No; break;
    default: break;
    }
    QWidget* owner = OuterWidget(hWnd);
    // hWnd may be a child, but the box has to belong to the top-level window around it.
    if (owner != nullptr) owner = owner->window();
    QMessageBox box(icon, QString::fromUtf8(lpCaption != nullptr ? lpCaption : ""),
                    QString::fromUtf8(lpText != nullptr ? lpText : ""), buttons, owner);
    box.setObjectName(QStringLiteral("MessageBox"));
    const int answer = box.exec();
    // Hands activation back to the owner once the box closes, unless the owner is hidden.
    if (owner != nullptr && owner->isVisible()) owner->activateWindow();
    switch (answer) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDCANCEL;
    }
}
