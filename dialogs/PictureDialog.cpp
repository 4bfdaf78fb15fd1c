/*
 * Turns a placeholder control into a drawing rectangle, places a dialog on the screen and
 * stretches an item's bitmap into that rectangle through a memory device context.
 */
#include "dialogs/PictureDialog.h"

#include "store/BmpItem.h"

namespace dialogs {

void TakePreviewFrame(CWnd& dialog, int nIDPlaceholder, CRect& rectPreview)
{
    if (CWnd* pFrame = dialog.GetDlgItem(nIDPlaceholder)) {
        // The rectangle must be read before the control is destroyed; it is in screen coordinates
        // until the conversion below.
        pFrame->GetWindowRect(&rectPreview);
        pFrame->DestroyWindow();
        dialog.ScreenToClient(&rectPreview);
    }
}

void PlaceOnScreen(CWnd& dialog)
{
    const short W = static_cast<short>(GetSystemMetrics(SM_CXSCREEN));
    const short H = static_cast<short>(GetSystemMetrics(SM_CYSCREEN));
    CRect r;
    dialog.GetWindowRect(&r);
    const short width = static_cast<short>(r.right - r.left);
    const short height = static_cast<short>(r.bottom - r.top);
    const short x = static_cast<short>((W - r.right + r.left) / 2);
    short y = static_cast<short>((H - r.bottom + r.top) / 2);
    // On a screen 900 high, a dialog 400 high would be centred at 250 and is moved down to 300.
    if (y < H / 3) y = static_cast<short>(H / 3);
    dialog.MoveWindow(x, y, width, height, TRUE);
}

bool HasPicture(const CBmpItem* pItem) { return pItem != nullptr && pItem->GetSafeHandle() != nullptr; }

void DrawPreview(CDC* pDC, CBmpItem* pItem, const CRect& rectPreview)
{
    if (!HasPicture(pItem)) return;
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    memDC.SelectObject(pItem);
    BITMAP bm;
    // The bitmap's own size is the source extent, so the picture is scaled to the frame without
    // keeping its proportions.
    pItem->GetObject(sizeof bm, &bm);
    pDC->StretchBlt(rectPreview.left, rectPreview.top, rectPreview.right - rectPreview.left,
                    rectPreview.bottom - rectPreview.top, &memDC, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
}

}  // namespace dialogs
