/*
 * Moves text between an edit control and a string, and checks or limits its length. DDV_MaxChars
 * works on the control prepared last, so it has to come right after the DDX_Text call for the same
 * value; otherwise the focus or the limit goes to another control.
 */
#include "framework/DataExchangeFunctions.h"

#include "framework/Resource.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

#include <string>

namespace {

// Skips UTF-8 continuation bytes, whose top bits are 10: the bytes C3 A9 count as one character.
int CharacterCount(const CString& s)
{
    int n = 0;
    for (int i = 0; i < s.GetLength(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    const HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    // The value stays as it was. The null window is already recorded, so a DDV_MaxChars that
    // follows sets no limit.
    if (hWndCtrl == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        const int n = ::GetWindowTextLength(hWndCtrl);
        ::GetWindowText(hWndCtrl, value.GetBuffer(n), n + 1);
        value.ReleaseBuffer();
    } else {
        // Only a different text is written, so an unchanged control keeps its caret and selection.
        const int n = ::GetWindowTextLength(hWndCtrl);
        CString text;
        ::GetWindowText(hWndCtrl, text.GetBuffer(n), n + 1);
        text.ReleaseBuffer();
        if (!(text == value)) ::SetWindowText(hWndCtrl, value);
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate && CharacterCount(value) > nChars) {
        CString prompt;
        AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, std::to_string(nChars).c_str());
        // Shown before Fail, which throws and does not return.
        AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
        pDX->Fail();
    } else if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl) {
        ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}
