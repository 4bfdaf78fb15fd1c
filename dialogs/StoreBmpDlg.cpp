/*
 * Lets the user browse for a bitmap file, previews it, and stores it with the identifier and
 * description typed into the dialog. One item object gathers all of this: browsing gives it the
 * picture, and the data exchange run by a save fills in the text and the number. The item outlives
 * each save and is reused by the next browse.
 */
#include "dialogs/StoreBmpDlg.h"

#include "dialogs/PictureDialog.h"
#include "framework/DataExchangeFunctions.h"
#include "framework/Gdi.h"
#include "framework/FileDialog.h"
#include "framework/WinApp.h"
#include "res/Resource.h"
#include "store/BmpItem.h"
#include "store/Identifier.h"

#include <cctype>
#include <cstring>

const MessageEntry CStoreBmpDlg::messageEntries[] = {
    on::Msg<WM_SHOWWINDOW, &CStoreBmpDlg::OnShowWindow>(),
    on::Msg<WM_PAINT, &CStoreBmpDlg::OnPaint>(),
    on::Command<&CStoreBmpDlg::OnSave>(IDC_SAVE),
    on::Command<&CStoreBmpDlg::OnBrowse>(IDC_BROWSE),
};
const MessageMap CStoreBmpDlg::messageMap{&CDialog::messageMap, messageEntries};
const MessageMap* CStoreBmpDlg::GetMessageMap() const { return &messageMap; }


CStoreBmpDlg::CStoreBmpDlg(CWnd* pParent, CDatabase* pDatabase) : CDialog(IDD_STOREBMP, pParent), m_pDatabase(pDatabase)
{
    // Guards the running constructor: PostNcDestroy must not delete the object while Create can
    // still fail and return here.
    m_bCreating = true;
    const BOOL created = Create(IDD_STOREBMP, pParent);
    m_bCreating = false;
    if (created) {
        // Showing the window sends WM_SHOWWINDOW, whose handler disables the main window and
        // places this dialog.
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
    }
}

CStoreBmpDlg::~CStoreBmpDlg()
{
    if (m_pItem != nullptr) {
        // Detach takes the handle out of the item, so the bitmap is deleted once here and the item
        // is deleted without it.
        if (m_pItem->GetSafeHandle() != nullptr) ::DeleteObject(m_pItem->Detach());
        delete m_pItem;
    }
}

void CStoreBmpDlg::PostNcDestroy()
{
    if (!m_bCreating) delete this;
}

BOOL CStoreBmpDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    dialogs::TakePreviewFrame(*this, IDC_PREVIEW, m_rectPreview);
    m_editId.SubclassEdit(IDC_ID, this);
    m_editId.SetMask("9999");
    if (m_pItem == nullptr) m_pItem = new CBmpItem;
    return result;
}

void CStoreBmpDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The item is created at the end of OnInitDialog, so an exchange that runs earlier has nowhere
    // to put the values and stops here.
    if (m_pItem == nullptr) return;
    DDX_Text(pDX, IDC_DESCR, m_pItem->m_strDescr);
    DDV_MaxChars(pDX, m_pItem->m_strDescr, 255);
    DDX_Text(pDX, IDC_ID, m_strId);
    DDV_MaxChars(pDX, m_strId, 5);
    // An empty field becomes 0 without being parsed, and OnSave takes 0 to mean that there is no
    // identifier.
    m_pItem->m_nID = m_strId.IsEmpty() ? short{0} : ParseIdentifier(m_strId);
}

void CStoreBmpDlg::OnSave()
{
    // A failed validation has shown its message; nothing is stored under an identifier that this
    // exchange did not set.
    if (!UpdateData(TRUE)) return;
    if (m_pItem == nullptr) return;
    if (m_pItem->m_nID == 0) return;
    m_pItem->Store(m_pDatabase);
}

void CStoreBmpDlg::OnBrowse()
{
    CFileDialog dlg(TRUE, "bmp", "*.bmp", 0x00000006, "Bitmap Files (*.bmp) | *.bmp||", this);
    // Cancelling leaves the current picture, path and preview as they were.
    if (dlg.DoModal() != IDOK) return;
    CString ext = dlg.GetFileExt();
    ext.MakeUpper();
    CString defExt = "bmp";
    defExt.MakeUpper();
    // Both sides are in upper case, so "Bmp" and "BMP" pass; a file with another extension is
    // ignored without a message.
    if (std::strcmp(ext, defExt) != 0) return;

    CString path = dlg.GetPathName();
    if (CWnd* pPath = GetDlgItem(IDC_PATH)) pPath->SetWindowText(path);
    if (m_pItem != nullptr) {
        // The previous bitmap is released before the next one is loaded, while the item itself
        // stays, along with its description and identifier.
        if (m_pItem->GetSafeHandle() != nullptr) ::DeleteObject(m_pItem->Detach());
    } else {
        m_pItem = new CBmpItem;
    }
    m_pItem->LoadFromFile(path);
    PaintPreview();
}

// ---- life cycle, placement and preview ---------------------------------------------------------------
void CStoreBmpDlg::OnShowWindow(BOOL bShow, UINT) { dialogs::ShowOverMainWindow(*this, bShow, [this] { Default(); }); }

void CStoreBmpDlg::OnPaint()
{
    CPaintDC dc(this);
    dialogs::DrawPreview(&dc, m_pItem, m_rectPreview);
}

void CStoreBmpDlg::PaintPreview()
{
    // Draws at once instead of waiting for WM_PAINT; without a picture the window is left as it
    // is.
    if (!dialogs::HasPicture(m_pItem)) return;
    CClientDC dc(this);
    dialogs::DrawPreview(&dc, m_pItem, m_rectPreview);
}

void CStoreBmpDlg::OnCancel()
{
    // The hide must come first: it makes OnShowWindow enable the main window before this one goes.
    // The object is deleted during DestroyWindow, so nothing may follow that call.
    ShowWindow(SW_HIDE);
    DestroyWindow();
}
