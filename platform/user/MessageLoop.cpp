// Start-up of the window system, the message loop, the keyboard message filter and idle time.
#include "platform/user/Window.h"

#include "platform/kernel/Kernel.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QThread>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace platform::user {
void RegisterDialogClass();
void RegisterControlClasses();
void RegisterStatusBarClass();
void RegisterEditClass();
void RegisterComboBoxClass();
void InstallSurfaceHooks();
}  // namespace platform::user

namespace {

using namespace platform::user;

platform::MessageFilter g_filter = nullptr;
platform::IdleHandler g_idle = nullptr;
bool g_inIdle = false;
bool g_shutDown = false;
// A quit asked for while no loop runs ends the next loop at once, as a queued WM_QUIT would.
bool g_quitPosted = false;
int g_quitCode = 0;

// Keyboard input goes through the filter before the widget sees it, as the message loop of the
// original system offered each message to the program before dispatching it.
class InputFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate) NoteInputEvent(*event);
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType()) return false;
        // A key event travels from its first receiver up to the parents; it is noted once, there.
        const auto* widget = static_cast<QWidget*>(watched);
        QWidget* popup = QApplication::activePopupWidget();
        const QWidget* focus = QApplication::focusWidget();
        const bool first = widget == popup || (popup == nullptr && (widget == focus || (focus == nullptr && widget->isWindow())));
        if (!first) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        NoteInputEvent(*key);
        // While a menu or another popup is open it has the keyboard to itself.
        if (type != QEvent::KeyPress || g_filter == nullptr || popup != nullptr) return false;
        const HWND hwnd = WindowOfWidget(widget);
        if (hwnd == nullptr) return false;
        const KeyMessage k = TranslateKey(*key);
        MSG msg;
        msg.hwnd = hwnd;
        msg.message = k.system ? WM_SYSKEYDOWN : WM_KEYDOWN;
        msg.wParam = k.vk;
        msg.lParam = k.lParam;
        try {
            return g_filter(msg);
        } catch (const std::exception& e) {
            OutputDebugString(e.what());
            OutputDebugString("\n");
        } catch (...) {
        }
        return true;
    }
};

InputFilter* g_inputFilter = nullptr;

// The look is Fusion's; grayed menu items can still be highlighted, so their prompts show in the
// status bar as on the original system.
class Style : public QProxyStyle {
public:
    Style() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void RunIdle()
{
    if (g_idle == nullptr || g_inIdle) return;
    g_inIdle = true;
    try {
        // The handler asks for more calls by returning true; a bound keeps a busy one in check.
        for (long count = 0; count < 16 && g_idle(count); ++count) {
        }
    } catch (...) {
    }
    g_inIdle = false;
}

bool HaveDisplay()
{
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa != nullptr && *qpa != '\0' && std::string(qpa).rfind("xcb", 0) != 0 && std::string(qpa).rfind("wayland", 0) != 0)
        return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

bool platform::Start(int& argc, char** argv)
{
    // After Shutdown the toolkit's application object stays (it cannot be made twice in a process):
    // starting again reuses it.
    g_quitPosted = false;
    g_quitCode = 0;
    if (QApplication::instance() != nullptr) {
        g_shutDown = false;
        return true;
    }
    if (!HaveDisplay()) return false;
    // The font configuration takes a good part of start-up to load, and the main window needs fonts
    // before it can be shown (its menu bar and status bar are measured). It loads on a thread of its
    // own while the toolkit connects to the display; fontconfig's initialisation is thread-safe and
    // the thread is done before any window exists.
    std::thread fonts([] { FcInit(); });
    // The toolkit keeps a reference to argc for the whole run.
    static int s_argc = argc;
    static std::vector<char*> s_argv(argv, argv + argc);
    s_argv.push_back(nullptr);
    new QApplication(s_argc, s_argv.data());
    argc = s_argc;
    fonts.join();
    QApplication::setQuitOnLastWindowClosed(false);
    // Our menu bars are always in the window (the status bar shows their prompts). Without this,
    // each menu bar first asks the session bus for a global menu service, a few milliseconds of
    // start-up before the window can appear.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication::setStyle(new Style);
    RegisterDialogClass();
    RegisterControlClasses();
    RegisterStatusBarClass();
    RegisterEditClass();
    RegisterComboBoxClass();
    InstallSurfaceHooks();
    g_inputFilter = new InputFilter;
    QApplication::instance()->installEventFilter(g_inputFilter);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &RunIdle);
    g_shutDown = false;
    return true;
}

bool platform::Started() { return QApplication::instance() != nullptr && !g_shutDown; }

int platform::RunMessageLoop()
{
    if (!Started()) return -1;
    if (g_quitPosted) return g_quitCode;
    return QApplication::exec();
}

int platform::LoopLevel() { return QThread::currentThread()->loopLevel(); }

void platform::PumpMessages()
{
    if (!Started()) return;
    QApplication::sendPostedEvents();
    QApplication::processEvents(QEventLoop::AllEvents);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void platform::Shutdown()
{
    if (!Started()) return;
    // Top-level windows first: each takes its children and owned windows along.
    for (;;) {
        HWND top = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (const HWND h = WindowOfWidget(w); h != nullptr && GetParent(h) == nullptr) top = h;
        if (top == nullptr || !DestroyWindow(top)) break;
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_shutDown = true;
}

void platform::SetMessageFilter(MessageFilter filter) { g_filter = filter; }
void platform::SetIdleHandler(IdleHandler handler) { g_idle = handler; }

bool platform::QuitPosted(int* code)
{
    if (code != nullptr) *code = g_quitCode;
    return g_quitPosted;
}

void PostQuitMessage(int nExitCode)
{
    g_quitPosted = true;
    g_quitCode = nExitCode;
    if (QApplication::instance() != nullptr) QApplication::exit(nExitCode);
}

HINSTANCE GetModuleHandle(LPCSTR)
{
    // One module: the program.
    return reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
}
