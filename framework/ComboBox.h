// Combo boxes: a list of texts, each with a 32-bit value.
#pragma once

#include "framework/Wnd.h"

class CComboBox : public CWnd {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CComboBox() = default;

    // The index the entry went to (a sorted box sorts it in), or CB_ERR / CB_ERRSPACE.
    int AddString(const char* lpszString) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString))); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
    DWORD GetItemData(int nIndex) const { return static_cast<DWORD>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex))); }
    int SetItemData(int nIndex, DWORD dwItemData)
    {
        return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(static_cast<LONG>(dwItemData))));
    }
    void GetLBText(int nIndex, CString& rString) const;
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
};
