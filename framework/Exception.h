// The framework's exceptions. They are thrown by value and caught by reference; the kind test is
// the catch clause (or IsKindOf on a caught CException).
#pragma once

#include "framework/Object.h"
#include "framework/String.h"

#include <new>

class CException : public CObject {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    // The text the user would be shown; FALSE when the exception has none.
    virtual BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
    // Shows the error text in a message box, or nMessageID's text when there is none.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0) const;
};

// Raised for every failed allocation: the framework installs a new-handler that throws it during
// static initialisation. It is also a std::bad_alloc, as a new-handler's exceptions must be.
class CMemoryException : public CException, public std::bad_alloc {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;
    BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    const char* what() const noexcept override { return "out of memory"; }
};

// Ends an operation whose user has already been told why (a failed validation).
class CUserException : public CException {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;
};

class CFileException : public CException {
public:
    enum Cause { none, generic, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile, removeCurrentDir,
                 directoryFull, badSeek, hardIO, sharingViolation, lockViolation, diskFull, endOfFile };
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    explicit CFileException(int cause = none, LONG lOsError = -1, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(fileName)
    {
    }
    BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    static int OsErrorToException(LONG lOsError);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, const char* fileName = nullptr);

// Whether the framework's new-handler is installed (it is, from static initialisation on).
bool AfxNewHandlerInstalled();
