#include "framework/Dialog.h"

#include "framework/WinApp.h"
#include "platform/gdi/Gdi.h"

const CRuntimeClass CDialog::runtimeClass{"CDialog", sizeof(CDialog), 0xFFFF, nullptr, &CWnd::runtimeClass};
const CRuntimeClass* CDialog::GetRuntimeClass() const { return &runtimeClass; }

const MessageEntry CDialog::messageEntries[] = {
    on::Command<&CDialog::OnOK>(IDOK),
    on::Command<&CDialog::OnCancel>(IDCANCEL),
    on::Raw<WM_CTLCOLORDLG, &CDialog::OnCtlColor>(),
    on::Raw<WM_CTLCOLORSTATIC, &CDialog::OnCtlColor>(),
    on::Raw<WM_CTLCOLORBTN, &CDialog::OnCtlColor>(),
};
const MessageMap CDialog::messageMap{&CWnd::messageMap, messageEntries};
const MessageMap* CDialog::GetMessageMap() const { return &messageMap; }

namespace {

// The dialog procedure: initialisation is the dialog object's step; everything else is handled
// by the object's message table or the dialog manager.
BOOL AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG) return FALSE;
    auto* pDlg = DynamicDowncast<CDialog>(CWnd::FromHandlePermanent(hWnd));
    return pDlg != nullptr ? pDlg->OnInitDialog() : TRUE;
}

}  // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

int CDialog::DoModal()
{
    CWnd* parent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    HWND hWndParent = SafeHwnd(parent);
    if (parent != nullptr) hWndParent = SafeHwnd(parent->GetTopLevelParent());
    m_bModal = true;
    AfxHookWindowCreate(this);
    const int result = ::DialogBoxParam(AfxGetInstanceHandle(), m_nIDTemplate, hWndParent, &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    m_bModal = false;
    if (m_hWnd != nullptr) Detach();
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
    CWnd* parent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    AfxHookWindowCreate(this);
    const HWND hWnd = ::CreateDialogParam(AfxGetInstanceHandle(), nIDTemplate, SafeHwnd(parent), &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    return hWnd != nullptr ? TRUE : FALSE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE)) return;
    // Ending a modeless dialog would only hide it, with its window and object left behind: it
    // stays open, its data exchanged.
    if (m_bModal) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Commands the dialog does not take go to the application, not to the controls' ids.
    if ((nCode != static_cast<int>(CN_COMMAND) && nCode != static_cast<int>(CN_UPDATE_COMMAND_UI)) || nID >= 0xF000 ||
        nID < 0x8000)
        return FALSE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// All dialogs share the application's dialog colours, once it has set them.
LRESULT CDialog::OnCtlColor(WPARAM wParam, LPARAM lParam)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || app->DialogBrush() == nullptr) return DefWindowProc(AfxGetCurrentMessage().message, wParam, lParam);
    const auto hdc = reinterpret_cast<HDC>(wParam);
    COLORREF background = 0;
    ::GetObject(app->DialogBrush(), sizeof background, &background);
    ::SetTextColor(hdc, app->DialogTextColor());
    ::SetBkColor(hdc, background);
    return reinterpret_cast<LRESULT>(app->DialogBrush());
}
