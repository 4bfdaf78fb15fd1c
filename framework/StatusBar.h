// The status bar: a message pane that stretches, followed by indicator panes whose text shows while
// their command is enabled.
#pragma once

#include "framework/Resource.h"
#include "framework/Wnd.h"

#include <vector>

class CStatusBar : public CWnd {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CStatusBar() = default;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // Panes in order: ID_SEPARATOR is the message pane, any other id an indicator whose text is the
    // string of that number. FALSE when a string is missing.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    BOOL SetPaneText(int nIndex, const char* lpszNewText);
    CString GetPaneText(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_panes.size()); }

    // Brings the indicator panes up to date from the target's command route.
    void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
    void EnablePane(int nIndex, BOOL bOn);

protected:
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

private:
    struct Pane {
        UINT id = 0;
        CString text;
        bool enabled = true;
    };
    void ShowPane(int nIndex);
    std::vector<Pane> m_panes;
};
