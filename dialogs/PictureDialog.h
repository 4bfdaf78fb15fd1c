// What the store and load dialogs share: how they take their preview frame, how they appear over
// the main window, and how they draw the item's picture into the frame.
#pragma once

#include "framework/Gdi.h"
#include "framework/Types.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

class CBmpItem;

namespace dialogs {

// The preview frame is the placeholder control's place in client coordinates; the placeholder
// goes. Without the control the rectangle stays as it was.
void TakePreviewFrame(CWnd& dialog, int nIDPlaceholder, CRect& rectPreview);

// Centred across the screen, but no higher than its upper third.
void PlaceOnScreen(CWnd& dialog);

// The show step: the main window is enabled again before a hide and disabled after a show, which
// is then placed. `defaultStep` is the window's own handling of the message, run in between.
template <class DefaultStep>
void ShowOverMainWindow(CWnd& dialog, BOOL bShow, DefaultStep&& defaultStep)
{
    CWnd* pMain = AfxGetMainWnd();
    if (!bShow && pMain != nullptr) pMain->EnableWindow(TRUE);
    defaultStep();
    if (!bShow) return;
    if (pMain != nullptr) pMain->EnableWindow(FALSE);
    PlaceOnScreen(dialog);
}

// Whether the item has a picture to draw.
bool HasPicture(const CBmpItem* pItem);
// The whole picture stretched over the whole frame; nothing without one.
void DrawPreview(CDC* pDC, CBmpItem* pItem, const CRect& rectPreview);

}  // namespace dialogs
