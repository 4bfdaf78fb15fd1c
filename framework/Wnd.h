// Window objects. A CWnd is attached to one HWND and subclasses it: the object's message table sees
// the window's messages first, and Default() hands the current message to the procedure the window
// had before.
#pragma once

#include "framework/CmdTarget.h"
#include "framework/String.h"
#include "framework/Types.h"
#include "platform/user/User.h"

class CDataExchange;
class CFrameWnd;
struct CCreateContext;

class CWnd : public CCmdTarget {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    static HWND SafeHwnd(const CWnd* pWnd) { return pWnd != nullptr ? pWnd->m_hWnd : nullptr; }

    // The object attached to a window; FromHandle makes a temporary one (freed at idle time) for a
    // window that has none.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    static void DeleteTempMap();

    BOOL Attach(HWND hWndNew);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                        UINT nID, CCreateContext* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth,
                  int nHeight, HWND hWndParent, HMENU nIDorHMenu, void* lpParam = nullptr);
    virtual BOOL DestroyWindow();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE) const;

    DWORD GetStyle() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(const RECT* lpRect, BOOL bRepaint = TRUE);
    void GetWindowRect(RECT* lpRect) const;
    void GetClientRect(RECT* lpRect) const;
    void ScreenToClient(RECT* lpRect) const;
    void ScreenToClient(POINT* lpPoint) const;
    void ClientToScreen(POINT* lpPoint) const;
    void SetWindowText(LPCSTR lpszString);
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();
    void ValidateRect(const RECT* lpRect);
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    CFrameWnd* GetParentFrame() const;
    CWnd* GetDescendantWindow(int nID) const;
    CWnd* GetTopLevelParent() const;
    HMENU GetMenu() const;
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // Data exchange between controls and members: from the controls (validating) with TRUE.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Runs the window's previous procedure on the message being handled.
    LRESULT Default();

    // Called after the window's last message; the object is detached by then.
    virtual void PostNcDestroy();

    void OnNcDestroy();

protected:
    WNDPROC m_pfnSuper = nullptr;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;

    friend LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    friend void AfxCreationHook(HWND hWnd, const CREATESTRUCT& cs);
};

// The window procedure of every window that has an object.
LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Installed into the window system: attaches the hooked object to the window being created.
void AfxCreationHook(HWND hWnd, const CREATESTRUCT& cs);
// The next window created is attached to pWnd (and subclassed) before its first message.
void AfxHookWindowCreate(CWnd* pWnd);
// Ends the hook; false when no window was attached.
bool AfxUnhookWindowCreate();
// Keyboard messages pass through the windows from the focus up to its top-level window.
bool AfxPreTranslateMessage(MSG& msg);
// Registers (once) and names a window class with the framework's procedure.
const char* AfxRegisterWndClass(UINT nClassStyle, HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);
const MSG& AfxGetCurrentMessage();

// ---- window message crackers ---------------------------------------------------------------------
namespace afx::detail {

template <UINT Msg>
struct Cracker;

struct VoidCracker {
    using Signature = void();
    template <auto H>
    static LRESULT Invoke(CCmdTarget& t, WPARAM, LPARAM)
    {
        (Target<H>(t).*H)();
        return 0;
    }
};
template <> struct Cracker<WM_DESTROY> : VoidCracker {};
template <> struct Cracker<WM_NCDESTROY> : VoidCracker {};
template <> struct Cracker<WM_CLOSE> : VoidCracker {};
template <> struct Cracker<WM_PAINT> : VoidCracker {};

template <>
struct Cracker<WM_CREATE> {
    using Signature = int(LPCREATESTRUCT);
    template <auto H>
    static LRESULT Invoke(CCmdTarget& t, WPARAM, LPARAM l)
    {
        return (Target<H>(t).*H)(reinterpret_cast<LPCREATESTRUCT>(l));
    }
};

template <>
struct Cracker<WM_SIZE> {
    using Signature = void(UINT, int, int);
    template <auto H>
    static LRESULT Invoke(CCmdTarget& t, WPARAM w, LPARAM l)
    {
        (Target<H>(t).*H)(static_cast<UINT>(w), LOWORD(static_cast<std::uintptr_t>(l)), HIWORD(static_cast<std::uintptr_t>(l)));
        return 0;
    }
};

template <>
struct Cracker<WM_SHOWWINDOW> {
    using Signature = void(BOOL, UINT);
    template <auto H>
    static LRESULT Invoke(CCmdTarget& t, WPARAM w, LPARAM l)
    {
        (Target<H>(t).*H)(static_cast<BOOL>(w), static_cast<UINT>(l));
        return 0;
    }
};

struct FocusCracker {
    using Signature = void(CWnd*);
    template <auto H>
    static LRESULT Invoke(CCmdTarget& t, WPARAM w, LPARAM)
    {
        (Target<H>(t).*H)(CWnd::FromHandle(reinterpret_cast<HWND>(w)));
        return 0;
    }
};
template <> struct Cracker<WM_SETFOCUS> : FocusCracker {};
template <> struct Cracker<WM_KILLFOCUS> : FocusCracker {};

struct KeyCracker {
    using Signature = void(UINT, UINT, UINT);
    template <auto H>
    static LRESULT Invoke(CCmdTarget& t, WPARAM w, LPARAM l)
    {
        (Target<H>(t).*H)(static_cast<UINT>(w), LOWORD(static_cast<std::uintptr_t>(l)), HIWORD(static_cast<std::uintptr_t>(l)));
        return 0;
    }
};
template <> struct Cracker<WM_KEYDOWN> : KeyCracker {};
template <> struct Cracker<WM_KEYUP> : KeyCracker {};
template <> struct Cracker<WM_CHAR> : KeyCracker {};

struct MouseCracker {
    using Signature = void(UINT, CPoint);
    template <auto H>
    static LRESULT Invoke(CCmdTarget& t, WPARAM w, LPARAM l)
    {
        (Target<H>(t).*H)(static_cast<UINT>(w), CPoint(l));
        return 0;
    }
};
template <> struct Cracker<WM_LBUTTONDOWN> : MouseCracker {};
template <> struct Cracker<WM_LBUTTONUP> : MouseCracker {};
template <> struct Cracker<WM_LBUTTONDBLCLK> : MouseCracker {};
template <> struct Cracker<WM_MOUSEMOVE> : MouseCracker {};

template <>
struct Cracker<WM_MENUSELECT> {
    using Signature = void(UINT, UINT, HMENU);
    template <auto H>
    static LRESULT Invoke(CCmdTarget& t, WPARAM w, LPARAM l)
    {
        (Target<H>(t).*H)(LOWORD(w), HIWORD(w), reinterpret_cast<HMENU>(l));
        return 0;
    }
};

template <>
struct Cracker<WM_INITMENUPOPUP> {
    using Signature = void(HMENU, UINT, BOOL);
    template <auto H>
    static LRESULT Invoke(CCmdTarget& t, WPARAM w, LPARAM l)
    {
        (Target<H>(t).*H)(reinterpret_cast<HMENU>(w), LOWORD(static_cast<std::uintptr_t>(l)), HIWORD(static_cast<std::uintptr_t>(l)));
        return 0;
    }
};

template <>
struct Cracker<WM_ACTIVATE> {
    using Signature = void(UINT, CWnd*, BOOL);
    template <auto H>
    static LRESULT Invoke(CCmdTarget& t, WPARAM w, LPARAM l)
    {
        (Target<H>(t).*H)(LOWORD(w), CWnd::FromHandle(reinterpret_cast<HWND>(l)), HIWORD(w));
        return 0;
    }
};

template <>
struct Cracker<WM_EXITMENULOOP> {
    using Signature = void(BOOL);
    template <auto H>
    static LRESULT Invoke(CCmdTarget& t, WPARAM w, LPARAM)
    {
        (Target<H>(t).*H)(static_cast<BOOL>(w));
        return 0;
    }
};

}  // namespace afx::detail

namespace on {

// A window message with its parameters cracked as the message's handler signature says.
template <UINT Message, auto Handler>
constexpr MessageEntry Msg()
{
    using Cracker = afx::detail::Cracker<Message>;
    static_assert(std::is_same_v<afx::detail::HandlerFunction<Handler>, typename Cracker::Signature>,
                  "the handler's signature does not fit the message");
    return MessageEntry{Message, 0, 0, 0, &Cracker::template Invoke<Handler>};
}

}  // namespace on
