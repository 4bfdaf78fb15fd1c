/*
 * Keeps the text and enabled state of each pane in m_panes and sends the window what should be
 * visible. Create must come first, then SetIndicators, which builds the panes; until then the
 * count is zero and the pane calls find nothing to change. Text arrives through SetPaneText or a
 * WM_SETTEXT message, and enabled state through OnUpdateCmdUI, which asks the command route about
 * each indicator. These paths meet in ShowPane, which sends a pane's text to the control.
 */
#include "framework/StatusBar.h"

#include "framework/Gdi.h"

const CRuntimeClass CStatusBar::runtimeClass{"CStatusBar", sizeof(CStatusBar), 0xFFFF, nullptr, &CWnd::runtimeClass};
const CRuntimeClass* CStatusBar::GetRuntimeClass() const { return &runtimeClass; }

const MessageEntry CStatusBar::messageEntries[] = {
    on::Raw<WM_SETTEXT, &CStatusBar::OnSetText>(),
};
const MessageMap CStatusBar::messageMap{&CWnd::messageMap, messageEntries};
const MessageMap* CStatusBar::GetMessageMap() const { return &messageMap; }

namespace {

// What a status bar pane shows while its command is disabled.
class CStatusCmdUI : public CCmdUI {
public:
    explicit CStatusCmdUI(CStatusBar& bar) : m_bar(bar) {}
    // Turns a command's enabled state into a visible or blank pane, using the index that
    // OnUpdateCmdUI has set beforehand.
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        m_bar.EnablePane(static_cast<int>(m_nIndex), bOn);
    }

private:
    CStatusBar& m_bar;
};

}  // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The size is zero because a status bar control fits itself to its parent. For a child window
    // the menu argument carries the control's id.
    if (!CreateEx(0, "msctls_statusbar32", nullptr, dwStyle | WS_CHILD, 0, 0, 0, 0, SafeHwnd(pParentWnd),
                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID))))
        return FALSE;
    // The bar speaks in the desktop's user-interface font, as the menu bar does.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // A window is needed both to measure text and to receive the parts. Nothing has changed when
    // this returns.
    if (m_hWnd == nullptr || lpIDArray == nullptr || nIDCount <= 0) return FALSE;
    BOOL result = TRUE;
    std::vector<Pane> panes(static_cast<std::size_t>(nIDCount));
    // Message panes keep -1 and indicators get their text's width: a separator followed by two
    // indicators gives -1 and then two measured widths.
    std::vector<int> widths(static_cast<std::size_t>(nIDCount), -1);
    CClientDC dc(this);
    // Must be the font that Create gave the bar, or the measured widths would not fit the drawn
    // text.
    const HGDIOBJ oldFont = dc.SelectObject(GetStockObject(DEFAULT_GUI_FONT));
    for (int i = 0; i < nIDCount; ++i) {
        Pane& pane = panes[static_cast<std::size_t>(i)];
        pane.id = lpIDArray[i];
        if (pane.id == ID_SEPARATOR) continue;
        // A missing string does not stop the loop: the other panes are still built, and only the
        // result reports it.
        if (!pane.text.LoadString(pane.id)) result = FALSE;
        widths[static_cast<std::size_t>(i)] = dc.GetTextExtent(pane.text, pane.text.GetLength()).cx;
    }
    // The stock font is taken out of the context again before dc is released.
    if (oldFont != nullptr) dc.SelectObject(oldFont);
    // Has to come before the ShowPane calls, which read m_panes.
    m_panes = std::move(panes);
    if (!SendMessage(SB_SETPARTS, widths.size(), reinterpret_cast<LPARAM>(widths.data()))) return FALSE;
    for (int i = 0; i < nIDCount; ++i) ShowPane(i);
    return result;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    // The first match wins, so with several separators the first is the message pane.
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nIDFind) return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    // An index out of range gives 0, which equals ID_SEPARATOR, so check the index first if the
    // difference matters.
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].id : 0;
}

BOOL CStatusBar::SetPaneText(int nIndex, const char* lpszNewText)
{
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    // Unchanged text counts as success and sends nothing, which spares the window a redraw.
    if (pane.text == CString(lpszNewText)) return TRUE;
    pane.text = lpszNewText;
    ShowPane(nIndex);
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    // Gives the stored text even while the pane is disabled and shows blank.
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].text : CString();
}

void CStatusBar::EnablePane(int nIndex, BOOL bOn)
{
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    // Compares truth values, since any non-zero BOOL means on. Repeated updates with the same
    // state stop here.
    if (pane.enabled == (bOn != FALSE)) return;
    pane.enabled = bOn != FALSE;
    ShowPane(nIndex);
}

void CStatusBar::ShowPane(int nIndex)
{
    // Does no range check of its own: callers pass an index already known to be valid.
    const Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    // A disabled pane is sent an empty string while pane.text stays as it was, so enabling it
    // again brings the text back.
    SendMessage(SB_SETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pane.enabled ? static_cast<const char*>(pane.text) : ""));
}

void CStatusBar::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // One state object serves the whole loop, so the id and index must both be set before each
    // DoUpdate.
    CStatusCmdUI state(*this);
    for (int i = 0; i < GetCount(); ++i) {
        state.m_nID = m_panes[static_cast<std::size_t>(i)].id;
        // The message pane has no command behind it, and its text comes from SetPaneText.
        if (state.m_nID == ID_SEPARATOR) continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

// The window text of a status bar is its message pane's.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    const int index = CommandToIndex(ID_SEPARATOR);
    // A bar without a separator has no place for the text and reports failure.
    if (index < 0) return FALSE;
    return SetPaneText(index, reinterpret_cast<const char*>(lParam));
}
