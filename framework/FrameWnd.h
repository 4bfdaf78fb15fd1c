// Frame windows: a top-level window with the menu, accelerators, icon and title of one resource
// number, a client view, control bars, the status bar's message text and command routing.
#pragma once

#include "framework/Wnd.h"

class CDocument;
class CStatusBar;
class CView;

class CFrameWnd : public CWnd {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CFrameWnd() = default;
    ~CFrameWnd() override;

    static const CRect rectDefault;

    // Creates the window from resource nIDResource: menu, accelerators, icon and the title from the
    // first field of the string. A frame that fails has deleted itself when this returns FALSE.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd = nullptr,
                           CCreateContext* pContext = nullptr);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    CDocument* GetActiveDocument() const;

    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void ActivateFrame(int nCmdShow = -1);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    void SetMessageText(const char* lpszText);
    void SetMessageText(UINT nID);
    CWnd* GetMessageBar() const;
    HACCEL GetDefaultAccelerator() const { return m_hAccelTable; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;

    BOOL m_bAutoMenuEnable = TRUE;  // commands without a handler are grayed in menus

protected:
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;

    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnClose();
    void OnSetFocus(CWnd* pOldWnd);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    void OnInitMenuPopup(HMENU hPopup, UINT nIndex, BOOL bSysMenu);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    HACCEL m_hAccelTable = nullptr;
    CString m_strTitle;
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;
    CView* m_pViewActive = nullptr;
};
