/*
 * Turns failures into exceptions and exceptions into text for the user. ReportError asks the
 * virtual GetErrorMessage for the text and falls back on a string resource when there is none. The
 * memory and file exceptions supply their own text; the user exception inherits the base answer of
 * none. A handler installed during static initialisation makes a failed operator new throw
 * CMemoryException.
 */
#include "framework/Exception.h"

#include "framework/Resource.h"
#include "framework/WinApp.h"

#include <cerrno>
#include <cstring>

const CRuntimeClass CException::runtimeClass{"CException", sizeof(CException), 0xFFFF, nullptr, &CObject::runtimeClass};
const CRuntimeClass* CException::GetRuntimeClass() const { return &runtimeClass; }

const CRuntimeClass CMemoryException::runtimeClass{"CMemoryException", sizeof(CMemoryException), 0xFFFF, nullptr,
                                                   &CException::runtimeClass};
const CRuntimeClass* CMemoryException::GetRuntimeClass() const { return &runtimeClass; }

const CRuntimeClass CUserException::runtimeClass{"CUserException", sizeof(CUserException), 0xFFFF, nullptr,
                                                 &CException::runtimeClass};
const CRuntimeClass* CUserException::GetRuntimeClass() const { return &runtimeClass; }

const CRuntimeClass CFileException::runtimeClass{"CFileException", sizeof(CFileException), 0xFFFF, nullptr,
                                                 &CException::runtimeClass};
const CRuntimeClass* CFileException::GetRuntimeClass() const { return &runtimeClass; }

namespace {

BOOL CopyMessage(UINT nID, char* lpszError, UINT nMaxError)
{
    // Without room for even the terminator nothing can be written.
    if (lpszError == nullptr || nMaxError == 0) return FALSE;
    CString text;
    if (!text.LoadString(nID)) return FALSE;
    std::strncpy(lpszError, text, nMaxError - 1);
    // strncpy adds no terminator when the text fills the space: with nMaxError 4, "abcdef" is
    // stored as "abc" and this null.
    lpszError[nMaxError - 1] = '\0';
    return TRUE;
}

// operator new calls its handler again after each return, so throwing is what ends the retries.
void NewHandler() { throw CMemoryException(); }

// Installed during static initialisation, so that no allocation of the program ever yields null.
struct NewHandlerInstaller {
    NewHandlerInstaller() { std::set_new_handler(&NewHandler); }
} const g_newHandlerInstaller;

}  // namespace

bool AfxNewHandlerInstalled() { return std::get_new_handler() == &NewHandler; }

BOOL CException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT*) const
{
    // The buffer is made a valid empty string even though there is no message.
    if (lpszError != nullptr && nMaxError > 0) lpszError[0] = '\0';
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) const
{
    char text[512];
    // The exception's own text wins, so nMessageID shows only for exceptions without one. Texts
    // are cut to 511 characters by the buffer size.
    if (!GetErrorMessage(text, sizeof text)) {
        if (nMessageID == 0) nMessageID = AFX_IDP_NO_ERROR_AVAILABLE;
        // If the fallback string cannot be loaded either, the box appears with empty text rather
        // than with an uninitialised buffer.
        if (!CopyMessage(nMessageID, text, sizeof text)) text[0] = '\0';
    }
    return AfxMessageBox(text, nType);
}

BOOL CMemoryException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT*) const
{
    return CopyMessage(AFX_IDS_MEMORY_EXCEPTION, lpszError, nMaxError);
}

BOOL CFileException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT*) const
{
    if (lpszError == nullptr || nMaxError == 0) return FALSE;
    CString text;
    AfxFormatString1(text, AFX_IDP_FILE_ERROR, m_strFileName);
    // Only a positive code is a system error worth naming; the default of -1 means none is known.
    // With code ENOENT the system's description follows in brackets.
    if (m_lOsError > 0) {
        text += " (";
        text += std::strerror(static_cast<int>(m_lOsError));
        text += ")";
    }
    std::strncpy(lpszError, text, nMaxError - 1);
    lpszError[nMaxError - 1] = '\0';
    return TRUE;
}

// Maps errno values to causes, so callers must pass an errno. Codes not listed, -1 among them,
// become generic.
int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case ENOSPC: return diskFull;
    case EIO: return hardIO;
    default: return generic;
    }
}

void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowUserException() { throw CUserException(); }
void AfxThrowFileException(int cause, LONG lOsError, const char* fileName) { throw CFileException(cause, lOsError, fileName); }
