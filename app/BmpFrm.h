// The main window: menu, accelerators and a status bar.
#pragma once

#include "framework/FrameWnd.h"
#include "framework/StatusBar.h"

class CBmpFrm : public CFrameWnd {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CBmpFrm() = default;
    ~CBmpFrm() override = default;

    // Held by value: the bar object lives as long as the frame object, but its window is made only
    // in OnCreate.
    CStatusBar m_wndStatusBar;

protected:
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;

    // Returns 0 to go on, -1 to abandon the window.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
};
