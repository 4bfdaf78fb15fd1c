/*
 * Gives the exception its place under CException in the runtime class chain and copies its text
 * out.
 */
#include "database/DBException.h"

#include <cstring>

const CRuntimeClass CDBException::runtimeClass{"CDBException", sizeof(CDBException), 0xFFFF, nullptr, &CException::runtimeClass};
const CRuntimeClass* CDBException::GetRuntimeClass() const { return &runtimeClass; }

BOOL CDBException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT*) const
{
    if (lpszError == nullptr || nMaxError == 0) return FALSE;
    // strncpy leaves a text that fills the buffer unterminated; the next line ends it.
    std::strncpy(lpszError, m_strError, nMaxError - 1);
    lpszError[nMaxError - 1] = '\0';
    return m_strError.IsEmpty() ? FALSE : TRUE;
}
