// Dialog boxes from templates: modal (DoModal) or modeless (Create), with the standard OK and
// Cancel steps and the application's dialog colours.
#pragma once

#include "framework/Wnd.h"

class CDialog : public CWnd {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    CDialog() = default;

    // Runs the dialog modally; -1 when it could not be created.
    virtual int DoModal();
    // Creates the modeless window; OnInitDialog has run when it returns TRUE.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;

    LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    bool m_bModal = false;
};
