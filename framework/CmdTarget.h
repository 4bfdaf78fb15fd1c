// Objects that receive commands through their message tables, and the user-interface state of a
// command (menu item or status bar pane).
#pragma once

#include "framework/MessageMap.h"
#include "framework/Object.h"

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

class CCmdTarget : public CObject {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    // Routes a command or its user-interface update: TRUE when a handler took it. With
    // pHandlerInfo set, only tells whether there is a handler.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    CCmdTarget() = default;
    static const MessageMap messageMap;
    virtual const MessageMap* GetMessageMap() const;
};

class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    HMENU m_hMenu = nullptr;
    BOOL m_bEnableChanged = FALSE;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetText(const char* lpszText);

    // Asks pTarget's route for the state; with bDisableIfNoHndler, a command nobody handles is
    // disabled.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};
