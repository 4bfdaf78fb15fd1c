// Windows, messages, window classes, dialogs, menus, accelerators, resources, the keyboard, the
// screen and the message loop. Plain declarations: the implementation binds each window to a
// toolkit widget, but no toolkit type appears here.
#pragma once

#include "platform/Windows.h"
#include "platform/user/Resources.h"

using LONG_PTR = std::intptr_t;
using ATOM = WORD;

// ---- start-up and the message loop ---------------------------------------------------------------
namespace platform {

// Starts the window system (the toolkit's application object). Safe to call more than once; returns
// false when no display can be opened.
bool Start(int& argc, char** argv);
bool Started();
// Runs the message loop until PostQuitMessage; returns its exit code.
int RunMessageLoop();
// How many message loops are running, the innermost counting; 0 before the first.
int LoopLevel();
// Delivers pending messages and input without waiting, for tests and busy operations.
void PumpMessages();
// Whether PostQuitMessage was called, and with which code.
bool QuitPosted(int* code = nullptr);
// Ends the window system: destroys every remaining window. Idempotent.
void Shutdown();

// Called with each keyboard input message before it is dispatched; returning true consumes it.
using MessageFilter = bool (*)(MSG& msg);
void SetMessageFilter(MessageFilter filter);
// Called when the message queue has become empty; count says how often since the last input.
using IdleHandler = bool (*)(long count);
void SetIdleHandler(IdleHandler handler);
// Called for every window right after its record exists and before it receives any message.
using CreationHook = void (*)(HWND hwnd, const CREATESTRUCT& cs);
void SetCreationHook(CreationHook hook);

// Test support: a window of a class for which `fault` answers true cannot be created.
using CreationFault = bool (*)(const char* className);
void SetCreationFault(CreationFault fault);

// Test support: counts of the beeps sounded, by type.
unsigned BeepCount(UINT type);
void ResetBeepCount();

}  // namespace platform

void PostQuitMessage(int nExitCode);
HINSTANCE GetModuleHandle(LPCSTR lpModuleName);

// ---- window classes and windows ------------------------------------------------------------------
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    void* hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;  // a brush handle, or (COLOR_xxx + 1) as a handle value
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
};

// Predefined classes: "BUTTON", "STATIC", "EDIT", "COMBOBOX", "#32770" (dialog) and
// "msctls_statusbar32" (status bar). Windows of any other registered class are plain windows that
// keep their client pixels in a surface for the device contexts that draw into them.
ATOM RegisterClass(const WNDCLASS* lpWndClass);
BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR lpClassName, WNDCLASS* lpWndClass);

HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, void* lpParam);
// Destroys owned windows first, then sends WM_DESTROY to the window and its children (parents
// first) and WM_NCDESTROY (children first). Safe from inside the window's own message handlers.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

LONG GetWindowLong(HWND hWnd, int nIndex);
LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong);
LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
// The window's current procedure, and swapping it (subclassing): returns the previous one.
WNDPROC GetWindowProc(HWND hWnd);
WNDPROC SubclassWindowProc(HWND hWnd, WNDPROC newProc);

// The parent of a child window, or the owner of a top-level window (as on the original system).
HWND GetParent(HWND hWnd);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
// The first child (GW_CHILD), the next sibling (GW_HWNDNEXT) or the owner (GW_OWNER).
HWND GetWindow(HWND hWnd, UINT uCmd);
// Top-level windows that hWnd owns, directly.
int GetOwnedWindows(HWND hWnd, HWND* buffer, int max);

void SetWindowText(HWND hWnd, LPCSTR lpString);
int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLength(HWND hWnd);

BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
BOOL GetWindowRect(HWND hWnd, RECT* lpRect);
BOOL GetClientRect(HWND hWnd, RECT* lpRect);
BOOL ScreenToClient(HWND hWnd, POINT* lpPoint);
BOOL ClientToScreen(HWND hWnd, POINT* lpPoint);
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hWnd);
void UpdateWindow(HWND hWnd);
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);

// Window icon (the class icon applies when none is set).
inline constexpr UINT WM_SETICON = 0x0080;

// ---- painting ------------------------------------------------------------------------------------
struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint{};
};
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// ---- menus ---------------------------------------------------------------------------------------
HMENU LoadMenu(HINSTANCE hInstance, LPCRESOURCE lpMenuName);
BOOL DestroyMenu(HMENU hMenu);
HMENU GetMenu(HWND hWnd);
BOOL SetMenu(HWND hWnd, HMENU hMenu);
HMENU GetSubMenu(HMENU hMenu, int nPos);
int GetMenuItemCount(HMENU hMenu);
UINT GetMenuItemID(HMENU hMenu, int nPos);
int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int nMaxCount, UINT uFlag);
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
// Returns the previous state (MF_ENABLED or MF_GRAYED), or -1 when there is no such item.
int EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);

// ---- accelerators --------------------------------------------------------------------------------
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCRESOURCE lpTableName);
BOOL DestroyAcceleratorTable(HACCEL hAccel);
// Sends WM_COMMAND (high word 1) to hWnd when the message is a key matching an entry; returns TRUE
// when it did. Commands of grayed items of the window's menu are not sent, as on the original system.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, const MSG* lpMsg);

// ---- resources -----------------------------------------------------------------------------------
int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
HICON LoadIcon(HINSTANCE hInstance, LPCRESOURCE lpIconName);

// ---- dialogs -------------------------------------------------------------------------------------
// Dialog templates name their size in dialog units of the template's font. The dialog's procedure
// sees every message first; FALSE from it lets the dialog manager's own processing run.
HWND CreateDialogParam(HINSTANCE hInstance, LPCRESOURCE lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                       LPARAM dwInitParam);
// Runs the dialog modally: the owner is disabled until EndDialog; returns EndDialog's result, or -1
// when the dialog could not be created.
int DialogBoxParam(HINSTANCE hInstance, LPCRESOURCE lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                   LPARAM dwInitParam);
BOOL EndDialog(HWND hDlg, int nResult);
LRESULT DefDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL MapDialogRect(HWND hDlg, RECT* lpRect);
LONG GetDialogBaseUnits();

int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

// ---- keyboard, caret, screen, sound --------------------------------------------------------------
// The caret of the window that has the focus, in its client coordinates.
BOOL GetCaretPos(POINT* lpPoint);
// Negative while the key is down; bit 0 set while a lock key's light is on.
short GetKeyState(int nVirtKey);
int GetSystemMetrics(int nIndex);
DWORD GetSysColor(int nIndex);
BOOL MessageBeep(UINT uType);
