/*
 * Adds a status bar to the main window while that window is being created. WM_CREATE reaches
 * OnCreate through the message map, and a -1 from a failed step there makes the window creation
 * fail.
 */
#include "app/BmpFrm.h"

#include "framework/Resource.h"

const CRuntimeClass CBmpFrm::runtimeClass{"CBmpFrm", sizeof(CBmpFrm), 0xFFFF, &CreateObjectOf<CBmpFrm>, &CFrameWnd::runtimeClass};
const CRuntimeClass* CBmpFrm::GetRuntimeClass() const { return &runtimeClass; }

const MessageEntry CBmpFrm::messageEntries[] = {
    on::Msg<WM_CREATE, &CBmpFrm::OnCreate>(),
};
const MessageMap CBmpFrm::messageMap{&CFrameWnd::messageMap, messageEntries};
const MessageMap* CBmpFrm::GetMessageMap() const { return &messageMap; }

namespace {

// The message pane, then the lock indicators.
constexpr UINT indicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

}  // namespace

int CBmpFrm::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | 0x8200, AFX_IDW_STATUS_BAR)) return -1;
    // The panes need the bar's window, so this follows Create; the array holds four, separator
    // first.
    if (!m_wndStatusBar.SetIndicators(indicators, static_cast<int>(std::size(indicators)))) return -1;
    return 0;
}
