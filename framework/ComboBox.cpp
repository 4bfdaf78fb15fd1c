/*
 * Fetches an entry's text in two steps: its length first, then the characters, written by the
 * control straight into the string's buffer.
 */
#include "framework/ComboBox.h"

const CRuntimeClass CComboBox::runtimeClass{"CComboBox", sizeof(CComboBox), 0xFFFF, &CreateObjectOf<CComboBox>, &CWnd::runtimeClass};
const CRuntimeClass* CComboBox::GetRuntimeClass() const { return &runtimeClass; }

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    const int n = static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
    // CB_ERR, the answer for an invalid index, is negative.
    if (n < 0) {
        rString.Empty();
        return;
    }
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(rString.GetBuffer(n)));
    rString.ReleaseBuffer(n);
}
