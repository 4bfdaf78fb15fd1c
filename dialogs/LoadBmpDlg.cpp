#include "dialogs/LoadBmpDlg.h"

#include "database/DBException.h"
#include "framework/Gdi.h"
#include "framework/WinApp.h"
#include "platform/kernel/Kernel.h"
#include "res/Resource.h"
#include "store/BmpItem.h"
#include "store/ZelmarRecordset.h"

const MessageEntry CLoadBmpDlg::messageEntries[] = {
    on::Notify<&CLoadBmpDlg::OnSelChangeBitmap>(CBN_SELCHANGE, IDC_BITMAPS),
    on::Msg<WM_SHOWWINDOW, &CLoadBmpDlg::OnShowWindow>(),
    on::Msg<WM_PAINT, &CLoadBmpDlg::OnPaint>(),
};
const MessageMap CLoadBmpDlg::messageMap{&CDialog::messageMap, messageEntries};
const MessageMap* CLoadBmpDlg::GetMessageMap() const { return &messageMap; }

CLoadBmpDlg::CLoadBmpDlg(CWnd* pParent, CDatabase* pDatabase) : CDialog(IDD_LOADBMP, pParent), m_pDatabase(pDatabase)
{
    m_bCreating = true;
    const BOOL created = Create(IDD_LOADBMP, pParent);
    m_bCreating = false;
    if (created) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
    }
}

CLoadBmpDlg::~CLoadBmpDlg() { delete m_pItem; }

void CLoadBmpDlg::PostNcDestroy()
{
    if (!m_bCreating) delete this;
}

void CLoadBmpDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CLoadBmpDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    if (m_pItem == nullptr) m_pItem = new CBmpItem;
    // The preview frame: the placeholder's place, in client coordinates; the placeholder goes.
    if (CWnd* pFrame = GetDlgItem(IDC_PREVIEW)) {
        pFrame->GetWindowRect(&m_rectPreview);
        pFrame->DestroyWindow();
        ScreenToClient(&m_rectPreview);
    }
    CWnd* pList = GetDlgItem(IDC_BITMAPS);
    if (pList == nullptr) return result;
    try {
        zelmarRecordset rs(m_pDatabase);
        rs.Open(1, nullptr, 0);
        rs.MoveFirst();
        while (!rs.IsEOF()) {
            const LRESULT index = pList->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(rs.m_Descr)));
            pList->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(static_cast<LONG>(rs.m_ID)));
            rs.MoveNext();
        }
        rs.Close();
    } catch (const CDBException& e) {
        OutputDebugString(e.m_strError);
        OutputDebugString(e.m_strStateNativeOrigin);
    }
    return result;
}

void CLoadBmpDlg::OnSelChangeBitmap()
{
    CWnd* pList = GetDlgItem(IDC_BITMAPS);
    if (pList == nullptr) return;
    const LRESULT index = pList->SendMessage(CB_GETCURSEL);
    if (index == CB_ERR) return;
    const auto data = static_cast<std::uintptr_t>(pList->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    const auto nID = static_cast<short>(LOWORD(data));
    m_pItem->Load(nID, m_pDatabase);
    PaintPreview();
}

// ---- life cycle, placement and preview ---------------------------------------------------------------
void CLoadBmpDlg::OnShowWindow(BOOL bShow, UINT)
{
    CWnd* pMain = AfxGetMainWnd();
    if (!bShow && pMain != nullptr) pMain->EnableWindow(TRUE);
    Default();
    if (!bShow) return;
    if (pMain != nullptr) pMain->EnableWindow(FALSE);
    const short W = static_cast<short>(GetSystemMetrics(SM_CXSCREEN));
    const short H = static_cast<short>(GetSystemMetrics(SM_CYSCREEN));
    CRect r;
    GetWindowRect(&r);
    const short width = static_cast<short>(r.right - r.left);
    const short height = static_cast<short>(r.bottom - r.top);
    const short x = static_cast<short>((W - r.right + r.left) / 2);
    short y = static_cast<short>((H - r.bottom + r.top) / 2);
    if (y < H / 3) y = static_cast<short>(H / 3);
    MoveWindow(x, y, width, height, TRUE);
}

void CLoadBmpDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawPreview(&dc);
}

void CLoadBmpDlg::PaintPreview()
{
    if (m_pItem == nullptr || m_pItem->GetSafeHandle() == nullptr) return;
    CClientDC dc(this);
    DrawPreview(&dc);
}

void CLoadBmpDlg::DrawPreview(CDC* pDC)
{
    if (m_pItem == nullptr || m_pItem->GetSafeHandle() == nullptr) return;
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    memDC.SelectObject(m_pItem);
    BITMAP bm;
    m_pItem->GetObject(sizeof bm, &bm);
    pDC->StretchBlt(m_rectPreview.left, m_rectPreview.top, m_rectPreview.right - m_rectPreview.left,
                    m_rectPreview.bottom - m_rectPreview.top, &memDC, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
}

void CLoadBmpDlg::OnCancel()
{
    ShowWindow(SW_HIDE);
    DestroyWindow();
}
