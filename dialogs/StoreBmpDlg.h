// "Update Bitmap Database": pick a .bmp file, see it, give it an identifier and a description,
// store it. Modeless; it deletes itself once its window is gone.
#pragma once

#include "framework/Dialog.h"
#include "framework/Types.h"
#include "picedit/PicEdit.h"

class CBmpItem;
class CDatabase;

class CStoreBmpDlg : public CDialog {
public:
    // Creates and shows the window; the object then owns itself (see PostNcDestroy). When the
    // window could not be made, m_hWnd stays null and the creator deletes the object.
    CStoreBmpDlg(CWnd* pParent, CDatabase* pDatabase);
    ~CStoreBmpDlg() override;

    CRect m_rectPreview;
    CBmpItem* m_pItem = nullptr;  // owned
    CPicEdit m_editId;
    CDatabase* m_pDatabase;       // lent by the document
    CString m_strId;

    void PaintPreview();

protected:
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override;

    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnPaint();
    void OnSave();
    void OnBrowse();

private:
    bool m_bCreating = false;  // the window is being made: a failure must not delete the object yet
};
