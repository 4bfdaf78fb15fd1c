/*
 * Remembers the control prepared last, so that a failed check can put the user back in it before
 * an exception ends the exchange.
 */
#include "framework/DataExchange.h"

#include "framework/Exception.h"
#include "framework/Wnd.h"

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    const HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    const HWND hWndCtrl = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    // Towards the controls there is no input to correct, so the focus stays put.
    if (!m_bSaveAndValidate) AfxThrowUserException();
    if (m_hWndLastControl != nullptr) {
        // The control in question takes the focus, an edit with its whole text selected.
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}
