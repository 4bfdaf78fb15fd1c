/*
 * Ties C++ window objects to window handles and brings messages to their handlers. CreateEx leaves
 * its object in g_pWndInit, and the creation hook attaches it and puts AfxWndProc in front of the
 * window's procedure. A message then passes through AfxWndProc, WindowProc and OnWndMsg, and goes
 * to the earlier procedure when no handler takes it. Attached objects stand in a permanent map
 * that does not own them, while a temporary map owns the wrappers made for other handles.
 * WM_NCDESTROY undoes the link and ends in PostNcDestroy, which may delete the object.
 */
#include "framework/Wnd.h"

#include "framework/DataExchange.h"
#include "framework/Exception.h"
#include "framework/FrameWnd.h"
#include "framework/Resource.h"
#include "framework/WinApp.h"

#include <cstdio>
#include <memory>
#include <unordered_map>
#include <utility>

const CRuntimeClass CWnd::runtimeClass{"CWnd", sizeof(CWnd), 0xFFFF, &CreateObjectOf<CWnd>, &CCmdTarget::runtimeClass};
const CRuntimeClass* CWnd::GetRuntimeClass() const { return &runtimeClass; }

const MessageEntry CWnd::messageEntries[] = {
    on::Msg<WM_NCDESTROY, &CWnd::OnNcDestroy>(),
};
const MessageMap CWnd::messageMap{&CCmdTarget::messageMap, messageEntries};
const MessageMap* CWnd::GetMessageMap() const { return &messageMap; }

namespace {

// The map is built on first use, so it does not depend on the order of static initialisation. Its
// pointers are borrowed.
std::unordered_map<HWND, CWnd*>& PermanentMap()
{
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

std::unordered_map<HWND, std::unique_ptr<CWnd>>& TemporaryMap()
{
    static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

// The object waiting for its window. One slot is enough: the hook empties it before the new
// window's handlers can run and create further windows.
CWnd* g_pWndInit = nullptr;
// The message being handled now, kept so that Default() can pass it on without arguments.
MSG g_currentMessage{};

// A failure inside a handler: the framework reports it and the message counts as handled.
LRESULT ProcessWndProcException(const CException& e, const MSG& msg)
{
    if (msg.message == WM_CREATE) return -1;  // the window is not created
    // The failed handler may have left the area invalid, and WM_PAINT would then come back and
    // fail again without end.
    if (msg.message == WM_PAINT) ::ValidateRect(msg.hwnd, nullptr);
    // A CUserException means the user has already been told, so it gets no second report.
    if (!e.IsKindOf(RuntimeClass<CUserException>())) e.ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
    return 0;
}

}  // namespace

// ---- the window procedure and the creation hook ----------------------------------------------------
LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr) return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    // Handlers can send messages themselves, so calls nest. Putting the outer message back
    // afterwards lets Default() still work in the outer handler.
    const MSG saved = std::exchange(g_currentMessage, MSG{hWnd, nMsg, wParam, lParam, 0, {}});
    LRESULT result = 0;
    try {
        result = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (const CException& e) {
        result = ProcessWndProcException(e, g_currentMessage);
    }
    g_currentMessage = saved;
    return result;
}

void AfxCreationHook(HWND hWnd, const CREATESTRUCT&)
{
    CWnd* pWnd = std::exchange(g_pWndInit, nullptr);
    if (pWnd == nullptr) return;
    pWnd->Attach(hWnd);
    const WNDPROC old = SubclassWindowProc(hWnd, &AfxWndProc);
    // AfxWndProc must not be stored as its own predecessor, or DefWindowProc would call it again
    // without end.
    if (old != &AfxWndProc) pWnd->m_pfnSuper = old;
}

void AfxHookWindowCreate(CWnd* pWnd) { g_pWndInit = pWnd; }

bool AfxUnhookWindowCreate()
{
    // An empty slot means the hook ran and attached the object. Clearing it in the other case
    // keeps a later, unrelated window from being given this object.
    const bool attached = g_pWndInit == nullptr;
    g_pWndInit = nullptr;
    return attached;
}

const MSG& AfxGetCurrentMessage() { return g_currentMessage; }

bool AfxPreTranslateMessage(MSG& msg)
{
    for (HWND h = msg.hwnd; h != nullptr; h = ::GetParent(h)) {
        // Only attached objects are asked; a window known by its handle alone is passed over on
        // the way up.
        if (CWnd* pWnd = CWnd::FromHandlePermanent(h); pWnd != nullptr && pWnd->PreTranslateMessage(&msg)) return true;
        if ((::GetWindowLong(h, GWL_STYLE) & WS_CHILD) == 0) break;  // stop at the top-level window
    }
    return false;
}

const char* AfxRegisterWndClass(UINT nClassStyle, HBRUSH hbrBackground, HICON hIcon)
{
    char name[96];
    // The name is made from the arguments, so equal arguments share one class: style 8 with no
    // brush and no icon gives "Afx:8:0:0".
    std::snprintf(name, sizeof name, "Afx:%x:%lx:%lx", nClassStyle, static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(hbrBackground)),
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(hIcon)));
    static std::unordered_map<std::string, std::unique_ptr<std::string>> names;
    auto& stored = names[name];
    if (!stored) {
        // Each name has its own allocation that is never released, so the returned pointer stays
        // valid while the map grows.
        stored = std::make_unique<std::string>(name);
        WNDCLASS wc;
        wc.style = nClassStyle;
        wc.lpfnWndProc = &::DefWindowProc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.hIcon = hIcon;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = stored->c_str();
        RegisterClass(&wc);
    }
    return stored->c_str();
}

// ---- objects and handles ---------------------------------------------------------------------------
CWnd::~CWnd()
{
    // An object that goes while its window lives lets go of the window first, so no message
    // reaches the dying object, and then destroys it.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) ::DestroyWindow(UnsubclassWindow());
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    const auto it = PermanentMap().find(hWnd);
    return it == PermanentMap().end() ? nullptr : it->second;
}

// Returns the attached object or else a temporary wrapper. A wrapper lasts only until
// DeleteTempMap runs in idle time or a real object is attached to the window, so callers must not
// store the pointer.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == nullptr) return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd)) return p;
    auto& temp = TemporaryMap()[hWnd];
    if (!temp) {
        temp = std::make_unique<CWnd>();
        temp->m_hWnd = hWnd;
    }
    return temp.get();
}

void CWnd::DeleteTempMap()
{
    for (auto& [hwnd, wnd] : TemporaryMap()) wnd->m_hWnd = nullptr;
    TemporaryMap().clear();
}

BOOL CWnd::Attach(HWND hWndNew)
{
    // Keeps the pairing one to one: an object has at most one window, and a window at most one
    // attached object.
    if (hWndNew == nullptr || m_hWnd != nullptr || FromHandlePermanent(hWndNew) != nullptr) return FALSE;
    m_hWnd = hWndNew;
    PermanentMap()[hWndNew] = this;
    // A temporary object for the same window would now be stale.
    if (auto it = TemporaryMap().find(hWndNew); it != TemporaryMap().end()) {
        it->second->m_hWnd = nullptr;
        TemporaryMap().erase(it);
    }
    return TRUE;
}

HWND CWnd::Detach()
{
    // The window itself lives on, and its procedure is left as it is; UnsubclassWindow is the call
    // that also puts the procedure back.
    const HWND hWnd = std::exchange(m_hWnd, nullptr);
    if (hWnd != nullptr) PermanentMap().erase(hWnd);
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
    const WNDPROC old = SubclassWindowProc(hWnd, &AfxWndProc);
    if (old != &AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr) return FALSE;
    const HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return hWndControl != nullptr ? SubclassWindow(hWndControl) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // The procedure is put back first, because this needs the handle that Detach clears.
    if (m_hWnd != nullptr && m_pfnSuper != nullptr) SubclassWindowProc(m_hWnd, std::exchange(m_pfnSuper, nullptr));
    return Detach();
}

// ---- creation and destruction ------------------------------------------------------------------------
BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // For a child window the menu argument carries the control ID. The rectangle gives edges, so
    // 10, 20, 110, 70 becomes a size of 100 by 50.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, SafeHwnd(pParentWnd), reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID)),
                    pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, void* lpParam)
{
    if (lpszClassName == nullptr) lpszClassName = AfxRegisterWndClass(CS_DBLCLKS);
    AfxHookWindowCreate(this);
    const HWND hWnd = ::CreateWindowEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                                       hWndParent, nIDorHMenu, GetModuleHandle(nullptr), lpParam);
    // A window that failed before it was attached never saw WM_NCDESTROY: clean up as it would
    // have. Either way the object may be gone now and must not be touched.
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();
        return FALSE;
    }
    // A null handle here means the object was attached but the creation was then refused, for
    // example by -1 from WM_CREATE.
    return hWnd != nullptr ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {}

void CWnd::OnNcDestroy()
{
    // The main window's end is the end of the message loop.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
        PostQuitMessage(0);
        app->m_pMainWnd = nullptr;
    }
    // The default handling needs m_hWnd and m_pfnSuper, so it runs before both ends of the link
    // are taken apart.
    Default();
    // The procedure is put back only while AfxWndProc is still the outermost one; if other code
    // has hooked the window since, its chain is left alone.
    if (m_pfnSuper != nullptr && GetWindowProc(m_hWnd) == &AfxWndProc) SubclassWindowProc(m_hWnd, m_pfnSuper);
    Detach();
    // This stays last, since an override may delete the object, as CView does.
    PostNcDestroy();
}

// ---- messages ------------------------------------------------------------------------------------------
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

namespace {

void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    for (HWND child = ::GetWindow(hWnd, GW_CHILD); child != nullptr;) {
        // The next sibling is read before sending, because the handler may destroy the child; the
        // IsWindow test below guards the descent for the same reason.
        const HWND next = ::GetWindow(child, GW_HWNDNEXT);
        ::SendMessage(child, message, wParam, lParam);
        if (bDeep && ::IsWindow(child)) SendToDescendants(child, message, wParam, lParam, TRUE);
        child = next;
    }
}

HWND FindDescendant(HWND hWnd, int nID)
{
    for (HWND child = ::GetWindow(hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == nID) return child;
        // The search goes depth first: everything below one child is tried before its next
        // sibling, so with a repeated ID the first match in that order wins.
        if (const HWND found = FindDescendant(child, nID)) return found;
    }
    return nullptr;
}

}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) const
{
    SendToDescendants(m_hWnd, message, wParam, lParam, bDeep);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        // Commands do not use this window's map directly; OnCommand routes them. FALSE sends the
        // message on to DefWindowProc.
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 1;
        return TRUE;
    }
    const MessageEntry* entry = GetMessageMap()->Find(message, 0, 0);
    if (entry == nullptr) return FALSE;
    *pResult = entry->invoke(*this, wParam, lParam);
    return TRUE;
}

namespace {

// Asks whether a menu or accelerator command is still enabled before it runs.
class CTestCmdUI : public CCmdUI {
public:
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
};

}  // namespace

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    // The low word is the ID and the high word the notification: 0x00010064 means ID 100 and code
    // 1.
    int nCode = HIWORD(wParam);
    // A control sends its own handle in lParam. Null means a menu or an accelerator, whose high
    // word is no notification, so the code is replaced by CN_COMMAND below.
    if (reinterpret_cast<HWND>(lParam) == nullptr) {
        CTestCmdUI state;
        state.m_nID = nID;
        // Asks along the same route the command will take. When nothing there calls Enable, the
        // state stays TRUE and the command runs.
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled) return TRUE;  // a disabled command is dropped
        nCode = static_cast<int>(CN_COMMAND);
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != nullptr) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Uses the message as it arrived, so a handler's changes to its own parameters have no effect
    // here. It makes sense only during the handling of a message.
    const MSG& msg = g_currentMessage;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// ---- window state ------------------------------------------------------------------------------------
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) { ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint); }
void CWnd::MoveWindow(const RECT* lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}
void CWnd::GetWindowRect(RECT* lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(RECT* lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ScreenToClient(POINT* lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(RECT* lpRect) const
{
    POINT tl{lpRect->left, lpRect->top};
    POINT br{lpRect->right, lpRect->bottom};
    ::ScreenToClient(m_hWnd, &tl);
    ::ScreenToClient(m_hWnd, &br);
    *lpRect = RECT{tl.x, tl.y, br.x, br.y};
}
void CWnd::ClientToScreen(POINT* lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }

void CWnd::GetWindowText(CString& rString) const
{
    // The length leaves out the zero. GetBuffer(n) provides n + 1 characters, and ReleaseBuffer
    // then cuts the string at the first zero, should the text be shorter.
    const int n = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBuffer(n), n + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
// The window that had the focus may come back as a temporary wrapper, or as null when there was
// none.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::ValidateRect(const RECT* lpRect) { ::ValidateRect(m_hWnd, lpRect); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
HMENU CWnd::GetMenu() const { return ::GetMenu(m_hWnd); }

CFrameWnd* CWnd::GetParentFrame() const
{
    // Temporary wrappers are plain CWnd objects and could never pass the cast, so only attached
    // ones are looked up.
    for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h))
        if (auto* frame = DynamicDowncast<CFrameWnd>(FromHandlePermanent(h))) return frame;
    return nullptr;
}

CWnd* CWnd::GetDescendantWindow(int nID) const { return FromHandle(FindDescendant(m_hWnd, nID)); }

CWnd* CWnd::GetTopLevelParent() const
{
    HWND h = m_hWnd;
    while (h != nullptr && (::GetWindowLong(h, GWL_STYLE) & WS_CHILD) != 0) h = ::GetParent(h);
    // The walk stops at the first window without WS_CHILD, which may be this window itself.
    return FromHandle(h);
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    CString caption = lpszCaption != nullptr ? CString(lpszCaption) : CString(AfxGetAppName());
    return ::MessageBox(m_hWnd, lpszText, caption, nType);
}

// ---- data exchange -----------------------------------------------------------------------------------
void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // A failed check arrives as CUserException and turns into FALSE. Fields exchanged before it
    // keep their new values, and any other exception goes on to the caller.
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}
