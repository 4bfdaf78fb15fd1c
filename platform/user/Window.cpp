// Window records, window classes, creation and destruction, messages and the window properties
// that do not depend on the kind of window.
#include "platform/user/Window.h"

#include "platform/Handles.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>
#include <strings.h>

namespace platform::user {
namespace {

// The table owns the record of each live window, and other code keeps only the HWND. A record
// pointer should be looked up again through Find after any call that can run a window procedure,
// since the procedure may have destroyed the window.
HandleTable<WindowRecord, HWND>& Records()
{
    static HandleTable<WindowRecord, HWND> table;
    return table;
}

// Each class sits behind its own unique_ptr so that growth of the vector does not move it. Records
// keep a raw pointer to their class, and GetClassInfo hands out a pointer into its name.
std::vector<std::unique_ptr<WindowClass>>& Classes()
{
    static std::vector<std::unique_ptr<WindowClass>> classes;
    return classes;
}

// Records of destroyed windows stay readable until no message of theirs is being dispatched.
std::vector<std::unique_ptr<WindowRecord>>& Graveyard()
{
    static std::vector<std::unique_ptr<WindowRecord>> records;
    return records;
}
// Number of window procedure calls and destructions now on the stack. Zero means that no caller
// can still be holding a record from the graveyard.
int g_dispatchDepth = 0;

void FlushGraveyard()
{
    if (g_dispatchDepth == 0) Graveyard().clear();
}

// Being a destructor, the decrement also runs when a window procedure throws. A message sent from
// inside DestroyWindow takes the depth through 1, 2, 1, 0, and the dead records are freed only at
// the last step.
struct DepthGuard {
    DepthGuard() { ++g_dispatchDepth; }
    ~DepthGuard()
    {
        --g_dispatchDepth;
        FlushGraveyard();
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// Called by CreateWindowEx once the widgets exist and are placed, but before WM_NCCREATE.
CreationHook g_creationHook = nullptr;
// When this returns true for a class name, CreateWindowEx fails before it has made a record.
platform::CreationFault g_creationFault = nullptr;

bool IsChild(const WindowRecord& r) { return (r.style & WS_CHILD) != 0; }

// Cuts the link from widget to handle, so that FindByWidget and WindowOfWidget no longer resolve a
// widget that is only waiting to be deleted. A widget that is not a Binding has no link and is
// left alone.
void Unbind(QWidget* widget)
{
    if (widget == nullptr) return;
    if (auto* binding = dynamic_cast<Binding*>(widget)) binding->hwnd = nullptr;
}

// Works from the top down: a window hears WM_DESTROY before its children do, while the whole tree
// still exists.
void SendDestroy(HWND hwnd)
{
    Dispatch(hwnd, WM_DESTROY, 0, 0);
    // The handler may have removed the record, so the pointer is fetched only after the dispatch.
    WindowRecord* r = Find(hwnd);
    if (r == nullptr) return;
    // A copy is walked because handlers can add or remove children during the loop.
    const std::vector<HWND> children = r->children;
    for (HWND child : children)
        if (WindowRecord* c = Find(child); c != nullptr) {
            // With the mark set, a DestroyWindow call on this child from a handler returns FALSE
            // instead of starting a second teardown.
            c->destroying = true;
            SendDestroy(child);
        }
}

// Works from the bottom up. For a parent P with a child C, the two passes give WM_DESTROY to P,
// then to C, and WM_NCDESTROY to C, then to P.
void SendNcDestroy(HWND hwnd)
{
    WindowRecord* r = Find(hwnd);
    if (r == nullptr) return;
    const std::vector<HWND> children = r->children;
    for (HWND child : children) SendNcDestroy(child);
    Dispatch(hwnd, WM_NCDESTROY, 0, 0);
    // A dialog that runs its own event loop is released here, after its last message, so that the
    // code waiting in the loop can go on.
    if (WindowRecord* self = Find(hwnd); self != nullptr && self->dialog != nullptr && self->dialog->loop != nullptr)
        self->dialog->loop->quit();
    // The record leaves the table now; it stays in memory until dispatching ends.
    if (auto record = Records().Remove(hwnd)) {
        Unbind(record->widget);
        Unbind(record->client);
        Graveyard().push_back(std::move(record));
    }
}

}  // namespace

// The record owns its drawing surface and the dialog font. This runs when the graveyard is
// emptied, or at once when CreateWindowEx drops a record that got no widget.
WindowRecord::~WindowRecord()
{
    if (surface != nullptr) DeleteObject(surface);
    if (dialog && dialog->font != nullptr) DeleteObject(dialog->font);
}

WindowRecord* Find(HWND hwnd) { return hwnd == nullptr ? nullptr : Records().Find(hwnd); }

// Looks at this very widget only. WindowOfWidget is the variant that also searches the ancestors.
WindowRecord* FindByWidget(const QWidget* widget)
{
    const auto* binding = dynamic_cast<const Binding*>(widget);
    return binding == nullptr ? nullptr : Find(binding->hwnd);
}

// Climbs to the nearest widget bound to a handle, so that focus in an inner helper widget counts
// as focus in the window around it.
HWND WindowOfWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const auto* binding = dynamic_cast<const Binding*>(w); binding != nullptr && binding->hwnd != nullptr)
            return binding->hwnd;
        // A top-level widget ends the climb even if it has no handle, so that a separate popup is
        // not taken for the window that is its toolkit parent.
        if (w->isWindow()) break;
    }
    return nullptr;
}

// Class names match without regard to case. The result stays usable because entries are added to
// the list but not taken out.
const WindowClass* FindClass(const char* name)
{
    if (name == nullptr) return nullptr;
    for (const auto& cls : Classes())
        if (strcasecmp(cls->name.c_str(), name) == 0) return cls.get();
    return nullptr;
}

// The first registration of a name wins, and a later one is dropped without a sign. RegisterClass
// therefore tests for duplicates itself in order to report them.
void RegisterBuiltinClass(WindowClass cls)
{
    if (FindClass(cls.name.c_str()) != nullptr) return;
    Classes().push_back(std::make_unique<WindowClass>(std::move(cls)));
}

// The common way into a window procedure. An unknown window, or one without a procedure, yields 0.
// The guard keeps the record in memory until the outermost dispatch ends, even if the procedure
// destroys its own window.
LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = Find(hwnd);
    if (r == nullptr || r->proc == nullptr) return 0;
    DepthGuard depth;
    return r->proc(hwnd, msg, wParam, lParam);
}

// Entry for calls made from toolkit event handlers. An exception must not unwind through the event
// loop, so it is written to the debug output and the message counts as answered with 0.
LRESULT DispatchFromToolkit(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept
{
    try {
        return Dispatch(hwnd, msg, wParam, lParam);
    } catch (const std::exception& e) {
        OutputDebugString("unhandled exception in a window procedure: ");
        OutputDebugString(e.what());
        OutputDebugString("\n");
    } catch (...) {
        OutputDebugString("unhandled exception in a window procedure\n");
    }
    return 0;
}

QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string FromQString(const QString& s)
{
    const QByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QWidget* OuterWidget(HWND hwnd)
{
    WindowRecord* r = Find(hwnd);
    return r == nullptr ? nullptr : r->widget.data();
}

// ---- the current toolkit event -------------------------------------------------------------------
namespace {
// Top of a stack of events being handled. The nodes live inside the EventScope objects and are
// linked through outer.
CurrentEvent* g_topEvent = nullptr;
}

CurrentEvent* TopEvent() { return g_topEvent; }

// Pushes the event. Scopes have to end in reverse order of their creation, because each destructor
// puts back the top that its own constructor found. The message is not set here, and
// PassCurrentEvent needs it to recognise the event.
EventScope::EventScope(HWND hwnd, QEvent* event, Binding* binding)
{
    m_event.hwnd = hwnd;
    m_event.event = event;
    m_event.binding = binding;
    m_event.outer = g_topEvent;
    g_topEvent = &m_event;
}

EventScope::~EventScope() { g_topEvent = m_event.outer; }

// Hands the event behind a message on to the toolkit's own handler. It acts only if the innermost
// event belongs to this window and this message and has not been passed yet, so a message that
// merely was sent by program code returns false.
bool PassCurrentEvent(HWND hwnd, UINT msg)
{
    CurrentEvent* current = g_topEvent;
    if (current == nullptr || current->hwnd != hwnd || current->message != msg || current->passed) return false;
    // Set before the handler runs, so that a nested call for the same message cannot pass the
    // event twice.
    current->passed = true;
    // The handle no longer matches once the window was destroyed during the message. The toolkit
    // handler is then skipped, but the event still counts as passed.
    if (current->binding != nullptr && current->binding->hwnd == hwnd) current->binding->BaseEvent(current->event);
    return true;
}

}  // namespace platform::user

using namespace platform::user;

// ---- classes -------------------------------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* lpWndClass)
{
    if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr || lpWndClass->lpfnWndProc == nullptr) return 0;
    if (FindClass(lpWndClass->lpszClassName) != nullptr) return 0;
    WindowClass cls;
    cls.name = lpWndClass->lpszClassName;
    cls.kind = WindowClass::Kind::Plain;
    cls.proc = lpWndClass->lpfnWndProc;
    cls.style = lpWndClass->style;
    cls.icon = lpWndClass->hIcon;
    cls.background = lpWndClass->hbrBackground;
    cls.instance = lpWndClass->hInstance;
    RegisterBuiltinClass(std::move(cls));
    // The value follows from the number of classes, the new one included: if it is the fifth, the
    // result is 0xC005. As the list only grows, no two registrations share a value until the
    // type's range runs out.
    return static_cast<ATOM>(Classes().size() + 0xC000);
}

BOOL GetClassInfo(HINSTANCE, LPCSTR lpClassName, WNDCLASS* lpWndClass)
{
    const WindowClass* cls = FindClass(lpClassName);
    if (cls == nullptr || lpWndClass == nullptr) return FALSE;
    *lpWndClass = WNDCLASS{};
    lpWndClass->style = cls->style;
    lpWndClass->lpfnWndProc = cls->proc;
    lpWndClass->hIcon = cls->icon;
    lpWndClass->hbrBackground = cls->background;
    lpWndClass->hInstance = cls->instance;
    // Points into the stored class and is not a copy, so the caller must not free or change it.
    lpWndClass->lpszClassName = cls->name.c_str();
    return TRUE;
}

namespace platform::user {
void MakePlainWidgets(WindowRecord& record, QWidget* parent);                         // PlainWindow.cpp
void PlaceComboBox(WindowRecord& record, int x, int y, int width, int listHeight);  // ComboBox.cpp
}

// ---- creation and destruction --------------------------------------------------------------------
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, void* lpParam)
{
    const WindowClass* cls = FindClass(lpClassName);
    if (cls == nullptr || !platform::Started()) return nullptr;
    if (g_creationFault != nullptr && g_creationFault(cls->name.c_str())) return nullptr;
    const bool child = (dwStyle & WS_CHILD) != 0;
    WindowRecord* parentRecord = Find(hWndParent);
    // A child cannot exist without a live parent. For a top-level window an unknown hWndParent is
    // accepted and simply leaves it without an owner.
    if (child && parentRecord == nullptr) return nullptr;

    auto owned = std::make_unique<WindowRecord>();
    // The reference stays good after the pointer is moved into the table, since only the ownership
    // moves and not the record.
    WindowRecord& r = *owned;
    r.windowClass = cls;
    r.proc = cls->proc;
    // Visibility is not kept in the record. GetWindowLong asks the widget for it, and the window
    // is shown as the last step below.
    r.style = dwStyle & ~WS_VISIBLE;
    r.exStyle = dwExStyle;
    r.text = lpWindowName != nullptr ? lpWindowName : "";
    r.icon = cls->icon;
    r.enabled = (dwStyle & WS_DISABLED) == 0;
    if (child) {
        r.parent = hWndParent;
        // For a child window the menu argument carries its numeric id. Only a top-level window
        // treats it as a menu.
        r.id = static_cast<int>(reinterpret_cast<std::intptr_t>(hMenu));
    } else {
        // The owner of a top-level window is itself top-level, as on the original system.
        HWND owner = hWndParent;
        // If a button inside a frame is given as the owner, the climb goes from the button through
        // its parents and stops at the frame.
        while (WindowRecord* o = Find(owner)) {
            if (!IsChild(*o)) break;
            owner = o->parent;
        }
        r.owner = Find(owner) != nullptr ? owner : nullptr;
        r.menu = hMenu;
    }
    // The record gets its handle before the widgets are made, so that the code making them can
    // already use it.
    const HWND hwnd = Records().Add(std::move(owned));
    r.hwnd = hwnd;

    QWidget* qtParent = child ? parentRecord->client.data() : OuterWidget(r.owner);
    if (cls->makeWidget) cls->makeWidget(r, qtParent);
    else MakePlainWidgets(r, qtParent);
    // Nothing else refers to the handle yet, because the parent's list of children is extended
    // only further down. Removing the record is therefore enough to undo the creation.
    if (r.widget == nullptr) {
        Records().Remove(hwnd);
        return nullptr;
    }
    if (!r.enabled) r.widget->setEnabled(false);
    // Appending keeps the children in order of creation, which GetDlgItem and GetWindow rely on.
    if (child) parentRecord->children.push_back(hwnd);

    // Geometry: a top-level window given CW_USEDEFAULT takes three quarters of the screen.
    if (!child && (x == CW_USEDEFAULT || nWidth == CW_USEDEFAULT)) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // A default width decides the height too, and below a default x decides y too. On a free
        // area of 1920 by 1080 at the origin this gives 1440 by 810 at 240, 135, which is centred.
        if (nWidth == CW_USEDEFAULT) {
            nWidth = screen.width() * 3 / 4;
            nHeight = screen.height() * 3 / 4;
        }
        if (x == CW_USEDEFAULT) {
            x = screen.x() + screen.width() / 8;
            y = screen.y() + screen.height() / 8;
        }
    }
    // Placed before WM_CREATE is sent, so that the handler can already ask for the window's size.
    MoveWindow(hwnd, x, y, nWidth, nHeight, FALSE);
    if (r.menu != nullptr) AttachMenuBar(r);

    // Position and size are the resolved values and no longer CW_USEDEFAULT, while the style is
    // the caller's, with WS_VISIBLE still in it.
    CREATESTRUCT cs;
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;
    if (g_creationHook != nullptr) g_creationHook(hwnd, cs);

    // A procedure refuses the window with FALSE from WM_NCCREATE or with -1 from WM_CREATE. After
    // the first refusal WM_CREATE is not sent, and in both cases the normal teardown follows with
    // its messages.
    if (SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == FALSE ||
        SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The handlers may have destroyed the window themselves while reporting success.
    if (!IsWindow(hwnd)) return nullptr;
    RECT client{};
    GetClientRect(hwnd, &client);
    // Gives the procedure its first layout before the window appears. The width goes into the low
    // word and the height into the high word: 800 by 600 becomes 0x02580320.
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    if ((dwStyle & WS_VISIBLE) != 0 && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Tears down owned windows first, then hides the window, drops its menu, sends both rounds of
// messages, and finally unlinks it from the parent and lets the widget go. Returns FALSE for an
// unknown window and for one whose teardown is already under way.
BOOL DestroyWindow(HWND hWnd)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr || r->destroying) return FALSE;
    r->destroying = true;
    // Holds the depth above zero for the whole teardown, so that records are not freed between two
    // of its messages.
    DepthGuard depth;

    // Owned windows go first, as on the original system.
    HWND owned[64];
    // Works in batches: 100 owned windows come as 64, then 36, then none. The query is repeated
    // because handlers can create or destroy windows in between.
    for (int n = GetOwnedWindows(hWnd, owned, 64); n > 0; n = GetOwnedWindows(hWnd, owned, 64)) {
        bool progress = false;
        // The call stands before the test of progress, as the short circuit would otherwise skip
        // the remaining windows after the first success.
        for (int i = 0; i < n; ++i) progress = DestroyWindow(owned[i]) != FALSE || progress;
        // If not one window of the batch could be destroyed, another round could go on without
        // end.
        if (!progress) break;
    }

    // Handlers of the owned windows may have ended this one as well, for instance by destroying
    // its parent.
    r = Find(hWnd);
    if (r == nullptr) return TRUE;
    // Widget and parent are copied now because the record leaves the table in SendNcDestroy. The
    // QPointer turns null if the widget is deleted in the meantime.
    QPointer<QWidget> widget = r->widget;
    const HWND parent = r->parent;
    if (widget != nullptr) {
        // Has to be read before hiding, which takes the activation away.
        const bool wasActive = widget->isWindow() && widget->isActiveWindow();
        widget->hide();
        if (wasActive)
            if (QWidget* owner = OuterWidget(r->owner); owner != nullptr && owner->isVisible()) owner->activateWindow();
    }
    // A window's menu goes with it.
    if (r->menu != nullptr) {
        DetachMenuBar(*r);
        // The field is cleared as the menu is destroyed, so that handlers running later do not
        // find a dead menu in the record.
        DestroyMenu(std::exchange(r->menu, nullptr));
    }

    SendDestroy(hWnd);
    SendNcDestroy(hWnd);

    if (WindowRecord* p = Find(parent)) {
        auto& siblings = p->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hWnd), siblings.end());
    }
    // The widget may be the one whose event handler is running: let the toolkit delete it later.
    if (widget != nullptr) widget->deleteLater();
    return TRUE;
}

BOOL IsWindow(HWND hWnd) { return Find(hWnd) != nullptr ? TRUE : FALSE; }

// Returns the number of handles written, at most max, and not the total. Windows already in
// teardown are left out, which lets the loop in DestroyWindow come to an end.
int GetOwnedWindows(HWND hWnd, HWND* buffer, int max)
{
    int n = 0;
    Records().ForEach([&](HWND h, const WindowRecord& r) {
        if (r.owner == hWnd && !r.destroying && n < max) buffer[n++] = h;
    });
    return n;
}

void platform::SetCreationHook(CreationHook hook) { g_creationHook = hook; }
void platform::SetCreationFault(CreationFault fault) { g_creationFault = fault; }

// ---- messages ------------------------------------------------------------------------------------
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) { return Dispatch(hWnd, Msg, wParam, lParam); }

namespace {

class PostedMessage : public QEvent {
public:
    // The type number is requested from the toolkit once, on first use, and shared by every posted
    // message.
    static QEvent::Type EventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    PostedMessage(HWND h, UINT m, WPARAM w, LPARAM l) : QEvent(EventType()), hwnd(h), msg(m), wParam(w), lParam(l) {}
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class Poster : public QObject {
protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() != PostedMessage::EventType()) return;
        const auto* m = static_cast<PostedMessage*>(event);
        // The window may have gone between posting and delivery, and its message is then dropped.
        if (IsWindow(m->hwnd)) DispatchFromToolkit(m->hwnd, m->msg, m->wParam, m->lParam);
    }
};

// Created by the first post. As a QObject it receives its events in the thread that created it.
Poster& ThePoster()
{
    static Poster poster;
    return poster;
}

}  // namespace

// Returns before the message is handled. The parameters travel as plain values, so anything lParam
// points to must still exist at delivery.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hWnd) || QCoreApplication::instance() == nullptr) return FALSE;
    // The event queue takes ownership of the event and deletes it after delivery.
    QCoreApplication::postEvent(&ThePoster(), new PostedMessage(hWnd, Msg, wParam, lParam));
    return TRUE;
}

LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (lpPrevWndFunc == nullptr) return 0;
    // The procedure is called directly here and not through Dispatch, so this function has to hold
    // the depth itself.
    DepthGuard depth;
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

// ---- window longs and procedures -----------------------------------------------------------------
LONG GetWindowLong(HWND hWnd, int nIndex)
{
    const WindowRecord* r = Find(hWnd);
    if (r == nullptr) return 0;
    switch (nIndex) {
    case GWL_STYLE: {
        DWORD style = r->style;
        // WS_VISIBLE is worked out at the time of the question, from the widget's real state.
        if (r->widget != nullptr && r->widget->isVisible()) style |= WS_VISIBLE;
        if (!r->enabled) style |= WS_DISABLED;
        return static_cast<LONG>(style);
    }
    case GWL_EXSTYLE: return static_cast<LONG>(r->exStyle);
    case GWL_ID: return r->id;
    default: return static_cast<LONG>(GetWindowLongPtr(hWnd, nIndex));
    }
}

LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr) return 0;
    switch (nIndex) {
    case GWL_STYLE: {
        const LONG old = GetWindowLong(hWnd, GWL_STYLE);
        // The two state bits are dropped, so writing the style neither shows nor enables a window.
        // ShowWindow and EnableWindow do that.
        r->style = static_cast<DWORD>(dwNewLong) & ~(WS_VISIBLE | WS_DISABLED);
        return old;
    }
    case GWL_EXSTYLE: return static_cast<LONG>(std::exchange(r->exStyle, static_cast<DWORD>(dwNewLong)));
    case GWL_ID: return std::exchange(r->id, dwNewLong);
    default: return static_cast<LONG>(SetWindowLongPtr(hWnd, nIndex, dwNewLong));
    }
}

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex)
{
    const WindowRecord* r = Find(hWnd);
    if (r == nullptr) return 0;
    switch (nIndex) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(r->proc);
    case GWL_USERDATA: return r->userData;
    // A child reports its parent and a top-level window its owner, just as GetParent does.
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(r->parent != nullptr ? r->parent : r->owner);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(r->windowClass->instance);
    default: return GetWindowLong(hWnd, nIndex);
    }
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr) return 0;
    switch (nIndex) {
    // Hands back the former procedure, which a subclass needs in order to pass messages on through
    // CallWindowProc.
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(std::exchange(r->proc, reinterpret_cast<WNDPROC>(dwNewLong)));
    case GWL_USERDATA: return std::exchange(r->userData, dwNewLong);
    default: return SetWindowLong(hWnd, nIndex, static_cast<LONG>(dwNewLong));
    }
}

WNDPROC GetWindowProc(HWND hWnd)
{
    const WindowRecord* r = Find(hWnd);
    return r == nullptr ? nullptr : r->proc;
}

// Unlike the GWL_WNDPROC route this refuses a null procedure and then leaves the present one in
// place.
WNDPROC SubclassWindowProc(HWND hWnd, WNDPROC newProc)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr || newProc == nullptr) return nullptr;
    return std::exchange(r->proc, newProc);
}

// ---- relations -----------------------------------------------------------------------------------
HWND GetParent(HWND hWnd)
{
    const WindowRecord* r = Find(hWnd);
    if (r == nullptr) return nullptr;
    return r->parent != nullptr ? r->parent : r->owner;
}

// Searches direct children only. If several share an id, the one created first is found.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    const WindowRecord* r = Find(hDlg);
    if (r == nullptr) return nullptr;
    for (HWND child : r->children)
        if (const WindowRecord* c = Find(child); c != nullptr && c->id == nIDDlgItem) return child;
    return nullptr;
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    const WindowRecord* r = Find(hWnd);
    if (r == nullptr) return nullptr;
    switch (uCmd) {
    case GW_CHILD: return r->children.empty() ? nullptr : r->children.front();
    case GW_OWNER: return r->owner;
    // With children A, B and C, B yields C, and C yields null. A top-level window has no parent
    // record and yields null as well.
    case GW_HWNDNEXT: {
        const WindowRecord* p = Find(r->parent);
        if (p == nullptr) return nullptr;
        const auto it = std::find(p->children.begin(), p->children.end(), hWnd);
        return it == p->children.end() || it + 1 == p->children.end() ? nullptr : *(it + 1);
    }
    default: return nullptr;
    }
}

int GetDlgCtrlID(HWND hWnd)
{
    const WindowRecord* r = Find(hWnd);
    return r == nullptr ? 0 : r->id;
}

// ---- text ----------------------------------------------------------------------------------------
void SetWindowText(HWND hWnd, LPCSTR lpString)
{
    // Goes through the window procedure, so that a subclass sees the change. A null string is sent
    // as an empty one.
    SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString != nullptr ? lpString : ""));
}

int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (lpString == nullptr || nMaxCount <= 0) return 0;
    // Leaves the caller a valid empty string even if no procedure answers the message.
    lpString[0] = '\0';
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLength(HWND hWnd) { return static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0)); }

// ---- visibility, enabling, geometry --------------------------------------------------------------
BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr || r->widget == nullptr) return FALSE;
    // A child inside a hidden parent is not visible to the toolkit, but counts as shown here as
    // long as it is not hidden itself.
    const bool wasVisible = r->widget->isVisible() || (IsChild(*r) && !r->widget->isHidden());
    const bool show = nCmdShow != SW_HIDE;
    if (show != wasVisible) {
        SendMessage(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        // The WM_SHOWWINDOW handler may have destroyed the window, so the record is fetched anew.
        r = Find(hWnd);
        if (r == nullptr || r->widget == nullptr) return wasVisible ? TRUE : FALSE;
        if (show) {
            r->widget->show();
            // Only top-level windows are raised and activated, and SW_SHOWNA shows them without
            // either.
            if (!IsChild(*r) && nCmdShow != SW_SHOWNA) {
                r->widget->raise();
                r->widget->activateWindow();
            }
        } else {
            const bool wasActive = r->widget->isActiveWindow() && r->widget->isWindow();
            r->widget->hide();
            // As on the original system, the owner becomes active when its active window goes.
            if (wasActive)
                if (QWidget* owner = OuterWidget(r->owner); owner != nullptr && owner->isVisible()) owner->activateWindow();
        }
    }
    return wasVisible ? TRUE : FALSE;
}

// Reports what the toolkit really shows. A child in a hidden parent gives FALSE here, although
// ShowWindow may report the same child as visible before.
BOOL IsWindowVisible(HWND hWnd)
{
    const WindowRecord* r = Find(hWnd);
    return r != nullptr && r->widget != nullptr && r->widget->isVisible() ? TRUE : FALSE;
}

namespace {

// Disabling a widget disables the windows it owns as well; owned windows keep their own state.
void ReapplyOwnedStates(HWND owner)
{
    Records().ForEach([owner](HWND, const WindowRecord& r) {
        if (r.owner == owner && r.widget != nullptr) r.widget->setEnabled(r.enabled);
    });
}

}  // namespace

// Returns whether the window was disabled before the call. If the state does not change, WM_ENABLE
// is not sent.
BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr) return FALSE;
    const bool wasDisabled = !r->enabled;
    const bool enable = bEnable != FALSE;
    if (enable == r->enabled) return wasDisabled ? TRUE : FALSE;
    r->enabled = enable;
    if (r->widget != nullptr) r->widget->setEnabled(enable);
    // Must follow setEnabled, whose effect on owned windows it corrects. This keeps a dialog
    // usable while its owner is disabled.
    ReapplyOwnedStates(hWnd);
    SendMessage(hWnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

// Looks at the window's own flag only. A disabled parent does not change the answer.
BOOL IsWindowEnabled(HWND hWnd)
{
    const WindowRecord* r = Find(hWnd);
    return r != nullptr && r->enabled ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr || r->widget == nullptr) return FALSE;
    QWidget* w = r->widget;
    nWidth = std::max(0, nWidth);
    nHeight = std::max(0, nHeight);
    if (IsChild(*r) && r->windowClass->kind == WindowClass::Kind::ComboBox) {
        // For a combo box the given height is that of the list and not of the closed control.
        PlaceComboBox(*r, x, y, nWidth, nHeight);
    } else if (IsChild(*r)) {
        w->setGeometry(x, y, nWidth, nHeight);
    } else {
        // The window rectangle includes the frame the window system draws around the widget.
        const QRect frame = w->frameGeometry();
        const QRect inner = w->geometry();
        // The frame counts only while the window is visible. With a frame of 816 by 639 around 800
        // by 600, a request for 400 by 300 leaves 384 by 261 for the widget.
        const int extraW = w->isVisible() ? frame.width() - inner.width() : 0;
        const int extraH = w->isVisible() ? frame.height() - inner.height() : 0;
        const QSize size(std::max(0, nWidth - extraW), std::max(0, nHeight - extraH));
        // A window of fixed size (a dialog's frame) keeps that size fixed, at the new value.
        if (w->minimumSize() == w->maximumSize()) w->setFixedSize(size);
        else w->resize(size);
        w->move(x, y);
    }
    return TRUE;
}

// Gives screen coordinates with right and bottom just outside the window. They are computed from
// the size because QRect::right() is the last column inside: a widget 100 wide at 10 gives 110,
// where QRect would say 109.
BOOL GetWindowRect(HWND hWnd, RECT* lpRect)
{
    const WindowRecord* r = Find(hWnd);
    if (r == nullptr || r->widget == nullptr || lpRect == nullptr) return FALSE;
    const QWidget* w = r->widget;
    QRect g;
    if (w->isWindow()) {
        g = w->frameGeometry();
    } else {
        g = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    *lpRect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, RECT* lpRect)
{
    const WindowRecord* r = Find(hWnd);
    if (r == nullptr || r->client == nullptr || lpRect == nullptr) return FALSE;
    *lpRect = RECT{0, 0, r->client->width(), r->client->height()};
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, POINT* lpPoint)
{
    const WindowRecord* r = Find(hWnd);
    if (r == nullptr || r->client == nullptr || lpPoint == nullptr) return FALSE;
    const QPoint p = r->client->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* lpPoint)
{
    const WindowRecord* r = Find(hWnd);
    if (r == nullptr || r->client == nullptr || lpPoint == nullptr) return FALSE;
    const QPoint p = r->client->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{p.x(), p.y()};
    return TRUE;
}

// ---- focus and activation ------------------------------------------------------------------------
HWND SetFocus(HWND hWnd)
{
    // Read before anything changes, since the caller is told which window had the focus until now.
    const HWND previous = GetFocus();
    WindowRecord* r = Find(hWnd);
    if (r == nullptr || r->client == nullptr) return previous;
    QWidget* w = r->client;
    // The toolkit gives keyboard focus only within the active window, so the top-level window is
    // activated first if it is visible.
    if (QWidget* top = w->window(); top != nullptr && !top->isActiveWindow() && top->isVisible()) top->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
    return previous;
}

HWND GetFocus() { return WindowOfWidget(QApplication::focusWidget()); }

HWND GetActiveWindow() { return WindowOfWidget(QApplication::activeWindow()); }

HWND SetActiveWindow(HWND hWnd)
{
    const HWND previous = GetActiveWindow();
    if (QWidget* w = OuterWidget(hWnd)) w->activateWindow();
    return previous;
}

// ---- painting ------------------------------------------------------------------------------------
void UpdateWindow(HWND hWnd)
{
    WindowRecord* r = Find(hWnd);
    // Paints the pending part at once instead of waiting for the event loop, and does nothing if
    // no part is pending.
    if (r != nullptr && r->client != nullptr && !r->invalid.isEmpty()) r->client->repaint(r->invalid);
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr || r->client == nullptr) return FALSE;
    const QRect all = r->client->rect();
    // A RECT excludes its right and bottom edge, while a QRect made from two points includes both,
    // hence the minus one: 0 to 10 becomes the columns 0 to 9. The result is clipped to the client
    // area.
    const QRect rect = lpRect == nullptr ? all
                                         : QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1)) & all;
    if (rect.isEmpty()) return TRUE;
    if (r->surface != nullptr) {
        // The union is one bounding rectangle. Two 10 by 10 corners at 0, 0 and 90, 90 make the
        // whole 100 by 100 area invalid.
        r->invalid |= rect;
        // Once asked for, erasing stays due, even if a later call passes FALSE.
        r->eraseNeeded = r->eraseNeeded || bErase != FALSE;
    }
    r->client->update(rect);
    return TRUE;
}

namespace platform::user {
bool EditValidate(HWND hwnd, const QRect& strip);  // Edit.cpp
bool EditCaretPos(HWND hwnd, POINT* point);       // Edit.cpp
}

BOOL GetCaretPos(POINT* lpPoint)
{
    if (lpPoint == nullptr) return FALSE;
    return EditCaretPos(GetFocus(), lpPoint) ? TRUE : FALSE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    WindowRecord* r = Find(hWnd);
    if (r == nullptr) return FALSE;
    // Controls the toolkit paints keep the strip out of their next paint.
    if (r->windowClass->kind == WindowClass::Kind::Edit) {
        const QRect all = r->client != nullptr ? r->client->rect() : QRect();
        EditValidate(hWnd, lpRect == nullptr ? all : QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1)));
        return TRUE;
    }
    // Without a rectangle the whole window becomes valid, and a pending erase is dropped with it.
    if (lpRect == nullptr) {
        r->invalid = QRect();
        r->eraseNeeded = false;
        return TRUE;
    }
    // The invalid part is kept as one rectangle: a validated strip is cut off where it spans it.
    const QRect v(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1));
    QRect& inv = r->invalid;
    // If the invalid columns are 0 to 99 and a full-height strip covers 0 to 29, the left edge
    // moves to 30. A strip in the middle, or one that does not span the full height, changes
    // nothing, because the rest would not be a single rectangle or is simply kept invalid.
    if (v.contains(inv)) inv = QRect();
    else if (v.top() <= inv.top() && v.bottom() >= inv.bottom()) {
        if (v.left() <= inv.left() && v.right() >= inv.left()) inv.setLeft(v.right() + 1);
        else if (v.right() >= inv.right() && v.left() <= inv.right()) inv.setRight(v.left() - 1);
    }
    return TRUE;
}
