/*
 * Gives CEdit its runtime class and unpacks the selection into two numbers.
 */
#include "framework/Edit.h"

const CRuntimeClass CEdit::runtimeClass{"CEdit", sizeof(CEdit), 0xFFFF, &CreateObjectOf<CEdit>, &CWnd::runtimeClass};
const CRuntimeClass* CEdit::GetRuntimeClass() const { return &runtimeClass; }

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    // Start is in the low word, end in the high word: 0x00050002 gives 2 and 5.
    const DWORD sel = GetSel();
    nStartChar = LOWORD(sel);
    nEndChar = HIWORD(sel);
}
