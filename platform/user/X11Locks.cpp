// The lock lights of an X server. Kept apart because the X headers define names (KeyPress, None,
// Bool) that clash with the toolkit's.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>

#include <array>

namespace platform::user {

bool QueryX11Locks(bool& caps, bool& num, bool& scroll)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) return false;
    static const std::array<Atom, 3> atoms{XInternAtom(display, "Caps Lock", False), XInternAtom(display, "Num Lock", False),
                                           XInternAtom(display, "Scroll Lock", False)};
    std::array<Bool, 3> on{False, False, False};
    for (std::size_t i = 0; i < atoms.size(); ++i)
        if (atoms[i] != None) XkbGetNamedIndicator(display, atoms[i], nullptr, &on[i], nullptr, nullptr);
    caps = on[0] != False;
    num = on[1] != False;
    scroll = on[2] != False;
    return true;
}

}  // namespace platform::user
