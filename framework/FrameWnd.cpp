/*
 * Runs a frame window: it loads the frame's resources, creates the view in its first pane, lays
 * out the client area and passes commands on. LoadFrame creates the window, whose WM_CREATE
 * handler builds the view from the context; InitialUpdateFrame then activates and shows it. The
 * active view decides which document the title, closing and commands refer to. Menu selections
 * become WM_SETMESSAGESTRING messages that fill the status bar. The frame deletes itself when its
 * window is gone, so it must be made with new.
 */
#include "framework/FrameWnd.h"

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Messages.h"
#include "framework/Resource.h"
#include "framework/StatusBar.h"
#include "framework/View.h"
#include "framework/WinApp.h"

const CRuntimeClass CFrameWnd::runtimeClass{"CFrameWnd", sizeof(CFrameWnd), 0xFFFF, &CreateObjectOf<CFrameWnd>,
                                            &CWnd::runtimeClass};
const CRuntimeClass* CFrameWnd::GetRuntimeClass() const { return &runtimeClass; }

// The three indicator IDs share one handler, which tells them apart by m_nID.
const MessageEntry CFrameWnd::messageEntries[] = {
    on::Msg<WM_CREATE, &CFrameWnd::OnCreate>(),
    on::Msg<WM_SIZE, &CFrameWnd::OnSize>(),
    on::Msg<WM_CLOSE, &CFrameWnd::OnClose>(),
    on::Msg<WM_SETFOCUS, &CFrameWnd::OnSetFocus>(),
    on::Msg<WM_MENUSELECT, &CFrameWnd::OnMenuSelect>(),
    on::Msg<WM_INITMENUPOPUP, &CFrameWnd::OnInitMenuPopup>(),
    on::Raw<WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString>(),
    on::Raw<WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI>(),
    on::UpdateUI<&CFrameWnd::OnUpdateKeyIndicator>(ID_INDICATOR_CAPS),
    on::UpdateUI<&CFrameWnd::OnUpdateKeyIndicator>(ID_INDICATOR_NUM),
    on::UpdateUI<&CFrameWnd::OnUpdateKeyIndicator>(ID_INDICATOR_SCRL),
};
const MessageMap CFrameWnd::messageMap{&CWnd::messageMap, messageEntries};
const MessageMap* CFrameWnd::GetMessageMap() const { return &messageMap; }

const CRect CFrameWnd::rectDefault{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    CString full;
    full.LoadString(nIDResource);
    // Only the first field of the resource string is the frame's title: "Editor\nNotes" gives
    // "Editor". Without a newline the whole string is used.
    const int newline = full.Find('\n');
    m_strTitle = newline >= 0 ? full.Left(newline) : full;

    const HICON icon = LoadIcon(AfxGetInstanceHandle(), nIDResource);
    // A window class takes a system colour as its index plus one in place of a brush handle, so
    // that index 0 does not look like a null brush.
    const char* className = AfxRegisterWndClass(CS_DBLCLKS, reinterpret_cast<HBRUSH>(std::uintptr_t{COLOR_BTNFACE + 1}), icon);
    const HMENU menu = LoadMenu(AfxGetInstanceHandle(), nIDResource);
    m_hAccelTable = LoadAccelerators(AfxGetInstanceHandle(), nIDResource);
    // Creation failing deletes the frame: nothing of it may be touched afterwards.
    const HACCEL accel = m_hAccelTable;
    if (!CreateEx(0, className, m_strTitle, dwDefaultStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  SafeHwnd(pParentWnd), menu, pContext)) {
        // A window that was made and destroyed took its menu along; this frees one it never got.
        DestroyMenu(menu);
        DestroyAcceleratorTable(accel);
        return FALSE;
    }
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // Returning -1 from WM_CREATE makes Windows destroy the window, so creation fails and
    // LoadFrame returns FALSE.
    if (Default() == -1) return -1;
    // The context that LoadFrame passed to CreateEx; it may be null.
    auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (!OnCreateClient(lpcs, pContext)) return -1;
    // The message bar starts with the idle message once the window is up.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // A frame without a view class is still a success. The pane ID matters: RecalcLayout and
    // InitialUpdateFrame find the view by it.
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
        if (CreateView(pContext, AFX_IDW_PANE_FIRST) == nullptr) return FALSE;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    auto* pView = DynamicDowncast<CWnd>(pContext->m_pNewViewClass->CreateObject());
    // Null when the class yields no object or one that is not a CWnd. The view starts with an
    // empty rectangle and gets its size from RecalcLayout.
    if (pView == nullptr) return nullptr;
    // A view that fails to create deletes itself.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext)) return nullptr;
    return pView;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    // Stored before the notifications, so a handler that asks the frame for its active view or
    // document already sees the new one.
    m_pViewActive = pViewNew;
    if (bNotify && pViewOld != nullptr) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    if (bNotify && pViewNew != nullptr) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
    // A hidden frame leaves the focus alone; ActivateFrame sets it when the frame is shown.
    if (pViewNew != nullptr && IsWindowVisible()) pViewNew->SetFocus();
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    // Null when no view is active, which the title and OnClose both allow for.
    return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = nullptr;
    if (GetActiveView() == nullptr) {
        pView = DynamicDowncast<CView>(GetDescendantWindow(static_cast<int>(AFX_IDW_PANE_FIRST)));
        // Made active without notice, because the view has not had its initial update yet; the
        // notice follows once the frame is shown.
        if (pView != nullptr) SetActiveView(pView, FALSE);
    }
    if (bMakeVisible) {
        // The views fill themselves before the window appears, so the first painting shows their
        // data.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
        // -1 asks ActivateFrame for a plain SW_SHOW. The application's start-up show command
        // replaces it only while the frame is still hidden.
        int nCmdShow = -1;
        if (!IsWindowVisible() && AfxGetApp() != nullptr) {
            nCmdShow = AfxGetApp()->m_nCmdShow;
            AfxGetApp()->m_nCmdShow = -1;  // only the first show uses it
        }
        ActivateFrame(nCmdShow);
        // pView is set only if this call chose the active view, so a view that was active before
        // gets no second notice.
        if (pView != nullptr) pView->OnActivateView(TRUE, pView, pView);
    }
    // Refreshes the titles of the other frames on the document too; the call after it also serves
    // a frame without a document.
    if (pDoc != nullptr) pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1) nCmdShow = SW_SHOW;
    ShowWindow(nCmdShow);
    if (m_pViewActive != nullptr) m_pViewActive->SetFocus();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CString title = m_strTitle;
    // With the style FWS_ADDTOTITLE and an active document the title reads like "Editor -
    // notes.txt"; otherwise it is the frame's own title alone.
    if (CDocument* pDoc = GetActiveDocument(); bAddToTitle && (GetStyle() & FWS_ADDTOTITLE) != 0 && pDoc != nullptr) {
        title += " - ";
        title += pDoc->GetTitle();
    }
    CString current;
    GetWindowText(current);
    // The text is set only when it differs, which spares the caption a needless repaint.
    if (!(current == title)) SetWindowText(title);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    CRect client;
    GetClientRect(&client);
    // Bars along the bottom keep to it; the first pane takes what is left.
    if (CWnd* bar = GetDescendantWindow(static_cast<int>(AFX_IDW_STATUS_BAR)); bar != nullptr && bar->IsWindowVisible()) {
        // The bar gets the new client size and places itself. This has to come before its height
        // is measured, or the pane would be fitted to the old layout.
        bar->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
        CRect barRect;
        bar->GetWindowRect(&barRect);
        // With a client height of 600 and a bar of 20 the pane gets 580. A hidden bar is passed
        // over and leaves its room to the pane.
        client.bottom -= barRect.Height();
    }
    // When the frame is lower than its bar the height would be negative, so it is held at 0.
    if (CWnd* pane = GetDescendantWindow(static_cast<int>(AFX_IDW_PANE_FIRST)))
        pane->MoveWindow(client.left, client.top, client.Width(), std::max(0, client.Height()));
}

void CFrameWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CFrameWnd::OnClose()
{
    CDocument* pDocument = GetActiveDocument();
    // The document can refuse, for instance when the user cancels the save question; the frame
    // then stays as it was.
    if (pDocument != nullptr && !pDocument->CanCloseFrame(this)) return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        // An active document was already asked by CanCloseFrame; without one the application puts
        // the question for its documents.
        if (pDocument == nullptr && !pApp->SaveAllModified()) return;
        pApp->HideApplication();
        // Closing the documents destroys their frames (this one among them) first.
        pApp->CloseAllDocuments(FALSE);
        // This frame may be deleted by now, so the test goes through the local pApp and touches no
        // member. A null main window is taken to mean that the frame is gone.
        if (pApp->m_pMainWnd == nullptr) return;
    }
    // Reached by frames other than the main window, and by a main window that closing the
    // documents did not destroy.
    DestroyWindow();
}

void CFrameWnd::OnSetFocus(CWnd*)
{
    // The frame has no use for the keyboard itself, so typing goes to the active view.
    if (m_pViewActive != nullptr) m_pViewActive->SetFocus();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view (and through it the document) first, then the frame, then the application.
    if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // The first handler found ends the search, so a command handled by the view or document never
    // reaches the frame's own map.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Accelerators start from a key press alone; WM_SYSKEYDOWN brings the combinations with Alt.
    if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN) return FALSE;
    // TRUE means the key became a command and must not be dispatched as input as well.
    return m_hAccelTable != nullptr && ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg) ? TRUE : FALSE;
}

// The last step of a window's end. No code may use the frame after a call that destroys its
// window.
void CFrameWnd::PostNcDestroy() { delete this; }

CFrameWnd::~CFrameWnd()
{
    if (m_hAccelTable != nullptr) DestroyAcceleratorTable(m_hAccelTable);
}

// ---- menus and the message bar -----------------------------------------------------------------------
void CFrameWnd::OnInitMenuPopup(HMENU hPopup, UINT, BOOL bSysMenu)
{
    // The window menu belongs to the system, and its items have no handlers in the program.
    if (bSysMenu) return;
    CCmdUI state;
    state.m_hMenu = hPopup;
    const int count = GetMenuItemCount(hPopup);
    // Runs just before the popup is shown, so the items reflect the state at that moment. One
    // CCmdUI serves the whole loop, with index and ID set anew for each command item.
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(hPopup, i);
        if (id == 0 || id == 0xFFFFFFFF) continue;  // separators and popups
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = id;
        state.DoUpdate(this, m_bAutoMenuEnable);
    }
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU)
{
    // Windows reports a closed menu with all flag bits set, so this must be tested before the
    // single bits: 0xFFFF contains MF_POPUP too.
    if (nFlags == 0xFFFF) {
        // The menu closed: back to the idle message.
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    } else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)) != 0) {
        // Separators and popups have no prompt; 0 clears the bar.
        m_nIDTracking = 0;
    } else {
        m_nIDTracking = nItemID;
    }
    // Moving within the same item sends nothing, which saves loading the string again.
    if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    CString text;
    // A text in lParam wins over a string number in wParam; with both zero the bar is emptied.
    if (lParam != 0) {
        text = reinterpret_cast<const char*>(lParam);
    } else if (wParam != 0) {
        // A prompt string is the text before its first newline.
        text.LoadString(static_cast<UINT>(wParam));
        if (const int newline = text.Find('\n'); newline >= 0) text = text.Left(newline);
    }
    // The numbers below are recorded even when the frame has no bar.
    if (CWnd* bar = GetMessageBar()) bar->SetWindowText(text);
    const UINT previous = m_nIDLastMessage;
    // A literal text is recorded as 0. Selecting a separator, also 0, then leaves that text in
    // place, while an ordinary command replaces it.
    m_nIDLastMessage = static_cast<UINT>(wParam);
    m_nIDTracking = static_cast<UINT>(wParam);
    // The sender gets the previous string number and can restore it later.
    return previous;
}

// Sent, not posted, because the pointer only has to stay valid until the call returns.
void CFrameWnd::SetMessageText(const char* lpszText) { SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText)); }
void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID); }

CWnd* CFrameWnd::GetMessageBar() const { return GetDescendantWindow(static_cast<int>(AFX_IDW_STATUS_BAR)); }

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // Goes through the window handle to the permanent object; a bar that is not a CStatusBar is
    // left alone.
    if (auto* bar = DynamicDowncast<CStatusBar>(CWnd::FromHandlePermanent(CWnd::SafeHwnd(GetMessageBar()))))
        bar->OnUpdateCmdUI(this, FALSE);
    return 0;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    UINT vk = 0;
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS: vk = VK_CAPITAL; break;
    case ID_INDICATOR_NUM: vk = VK_NUMLOCK; break;
    case ID_INDICATOR_SCRL: vk = VK_SCROLL; break;
    default: return;
    }
    // The low bit of GetKeyState is the toggle state, not whether the key is held down. The
    // indicator is enabled while the lock is on.
    pCmdUI->Enable((::GetKeyState(static_cast<int>(vk)) & 1) != 0);
}
