// A connection to an ODBC data source.
#pragma once

#include "database/DBException.h"
#include "framework/Object.h"
#include "framework/String.h"

class CDatabase : public CObject {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override;

    CDatabase() = default;
    ~CDatabase() override;
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Connects to lpszDSN, or with the connect string ("ODBC;DSN=...;") when no name is given.
    // TRUE when connected; a failure of the driver manager or driver raises CDBException.
    virtual BOOL Open(const char* lpszDSN, BOOL bExclusive = FALSE, BOOL bReadOnly = FALSE,
                      const char* lpszConnect = "ODBC;");
    BOOL IsOpen() const { return m_hdbc != nullptr ? TRUE : FALSE; }
    virtual void Close();
    // The connect string as opened, with its "ODBC;" prefix.
    const CString& GetConnect() const { return m_strConnect; }

    void* m_hdbc = nullptr;  // the ODBC connection handle while open

    DWORD m_dwLoginTimeout = 15;  // seconds

private:
    CString m_strConnect;
};
