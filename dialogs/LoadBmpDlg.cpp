/*
 * Fills a list with the stored descriptions when the window is initialised, then loads and paints
 * the picture whose entry is selected. Each entry's item data carries the identifier from the
 * filling to the selection handler. Both the handler and WM_PAINT draw into the rectangle taken
 * from the placeholder control during initialisation.
 */
#include "dialogs/LoadBmpDlg.h"

#include "database/DBException.h"
#include "dialogs/PictureDialog.h"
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
    // If creation fails after a window existed, PostNcDestroy can run inside Create; the flag
    // stops it from deleting an object whose constructor is still running.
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
    // Made before the early return below, because the selection handler uses the item without a
    // null check.
    if (m_pItem == nullptr) m_pItem = new CBmpItem;
    dialogs::TakePreviewFrame(*this, IDC_PREVIEW, m_rectPreview);
    CWnd* pList = GetDlgItem(IDC_BITMAPS);
    if (pList == nullptr) return result;
    try {
        zelmarRecordset rs(m_pDatabase);
        rs.Open(1, nullptr, 0);
        rs.MoveFirst();
        while (!rs.IsEOF()) {
            const LRESULT index = pList->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(rs.m_Descr)));
            // The index comes from the insertion itself, since a sorting list may not put the new
            // text last.
            pList->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(static_cast<LONG>(rs.m_ID)));
            rs.MoveNext();
        }
        rs.Close();
    } catch (const CDBException& e) {
        // A database failure is only traced; the dialog still opens, with whatever entries were
        // added before it.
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
    // The low word restores the sign: -2 was widened to a value ending in FFFE, which as a short
    // is -2 again.
    const auto nID = static_cast<short>(LOWORD(data));
    m_pItem->Load(nID, m_pDatabase);
    PaintPreview();
}

// ---- life cycle, placement and preview ---------------------------------------------------------------
void CLoadBmpDlg::OnShowWindow(BOOL bShow, UINT) { dialogs::ShowOverMainWindow(*this, bShow, [this] { Default(); }); }

void CLoadBmpDlg::OnPaint()
{
    // Constructed even without a picture, because beginning the paint validates the window;
    // otherwise WM_PAINT would keep coming.
    CPaintDC dc(this);
    dialogs::DrawPreview(&dc, m_pItem, m_rectPreview);
}

void CLoadBmpDlg::PaintPreview()
{
    if (!dialogs::HasPicture(m_pItem)) return;
    CClientDC dc(this);
    dialogs::DrawPreview(&dc, m_pItem, m_rectPreview);
}

void CLoadBmpDlg::OnCancel()
{
    // Hiding first sends WM_SHOWWINDOW, whose handler enables the main window again while this one
    // still exists. DestroyWindow then leads to deletion of this object, so no member may be used
    // after it.
    ShowWindow(SW_HIDE);
    DestroyWindow();
}
