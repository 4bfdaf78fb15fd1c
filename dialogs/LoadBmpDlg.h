// "Display Database Bitmap": the stored pictures listed by description; the chosen one is shown.
// Modeless; it deletes itself once its window is gone.
#pragma once

#include "framework/Dialog.h"
#include "framework/Types.h"

class CBmpItem;
class CDatabase;

class CLoadBmpDlg : public CDialog {
public:
    // Creates and shows the window; the object then owns itself (see PostNcDestroy). When the
    // window could not be made, m_hWnd stays null and the creator deletes the object.
    CLoadBmpDlg(CWnd* pParent, CDatabase* pDatabase);
    ~CLoadBmpDlg() override;

    CBmpItem* m_pItem = nullptr;  // owned
    CDatabase* m_pDatabase;       // lent by the document
    CRect m_rectPreview;

    void PaintPreview();

protected:
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;

    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    void OnSelChangeBitmap();
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnPaint();

private:
    bool m_bCreating = false;  // the window is being made: a failure must not delete the object yet
};
