#include "app/BmpView.h"

#include "dialogs/LoadBmpDlg.h"
#include "dialogs/StoreBmpDlg.h"
#include "res/Resource.h"

const CRuntimeClass CBmpView::runtimeClass{"CBmpView", sizeof(CBmpView), 0xFFFF, &CreateObjectOf<CBmpView>, &CView::runtimeClass};
const CRuntimeClass* CBmpView::GetRuntimeClass() const { return &runtimeClass; }

const MessageEntry CBmpView::messageEntries[] = {
    on::Command<&CBmpView::OnLoadBitmap>(ID_LOAD_BITMAP),
    on::Command<&CBmpView::OnStoreBitmap>(ID_STORE_BITMAP),
};
const MessageMap CBmpView::messageMap{&CView::messageMap, messageEntries};
const MessageMap* CBmpView::GetMessageMap() const { return &messageMap; }

void CBmpView::OnInitialUpdate() { GetDocument()->OpenDatabase(); }

void CBmpView::OnDraw(CDC*) {}

// Each dialog owns itself once its window exists; one whose window could not be made is released
// here, so nothing is left behind and the main window stays usable.
void CBmpView::OnLoadBitmap()
{
    auto* dlg = new CLoadBmpDlg(this, GetDocument()->GetDatabase());
    if (dlg->m_hWnd == nullptr) delete dlg;
}

void CBmpView::OnStoreBitmap()
{
    auto* dlg = new CStoreBmpDlg(this, GetDocument()->GetDatabase());
    if (dlg->m_hWnd == nullptr) delete dlg;
}
