// The database exception: the ODBC return code, the error text and the state text of every
// diagnostic record the driver manager had for the failing call.
#pragma once

#include "framework/Exception.h"

using RETCODE = short;

class CDBException : public CException {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CDBException(RETCODE nRetCode, CString strError, CString strStateNativeOrigin)
        : m_nRetCode(nRetCode), m_strError(std::move(strError)), m_strStateNativeOrigin(std::move(strStateNativeOrigin))
    {
    }

    BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    RETCODE m_nRetCode;
    // One line per diagnostic record: the message without its origin, ending in a newline.
    CString m_strError;
    // One line per record: "State:<SQLSTATE>,Native:<code>,Origin:<[component]...>", ending in a newline.
    CString m_strStateNativeOrigin;
    // The SQLSTATE of the first record, for callers that act on the kind of failure.
    CString m_strSqlState;
};
