// The About box.
#pragma once

#include "framework/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override = default;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    // Has no entries of its own, so a message lookup goes on to CDialog's map.
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;
};
