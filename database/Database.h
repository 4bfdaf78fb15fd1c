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
    // TRUE from a successful Open until Close, also while a connection the server dropped waits
    // to be made again by the next statement.
    BOOL IsOpen() const { return m_hdbc != nullptr ? TRUE : FALSE; }
    virtual void Close();
    // The connect string as opened, with its "ODBC;" prefix.
    const CString& GetConnect() const { return m_strConnect; }
    // The product behind the connection as its driver names it ("SQLite", "PostgreSQL").
    const CString& GetDBMSName() const { return m_strDBMSName; }

    // Runs one step of statements, each made on m_hdbc when the step runs. When the driver
    // reports the connection lost (SQLSTATE class 08, or 57P01 from a server shutting down; or
    // any failure after which the driver calls the connection dead), the step's statement either
    // never reached a live server or died with its transaction, so nothing has changed: the
    // connection is made again once with the same connect string and the step runs once more.
    // Every other failure, and a second one, is raised as it came.
    template <class Step>
    decltype(auto) Run(Step&& step)
    {
        try {
            return step();
        } catch (const CDBException& e) {
            if (!IsConnectionLost(e) && !IsConnectionDead()) throw;
            Reconnect(e);
        }
        return step();
    }

    // Runs a step that writes, in a transaction of its own: a connection lost before the commit
    // has changed nothing, so the step is retried as Run does; a failed commit, which may have
    // changed the data, is raised and never retried.
    template <class Step>
    void RunWrite(Step&& step)
    {
        Run([&] {
            BeginWrite();
            try {
                step();
            } catch (...) {
                EndWrite(false);
                throw;
            }
        });
        EndWrite(true);
    }

    static bool IsConnectionLost(const CDBException& e);
    // The driver knows the connection is gone (psqlODBC says so when the server ended it while
    // idle, a failure it reports as HY000).
    bool IsConnectionDead() const;

    void* m_hdbc = nullptr;  // the ODBC connection handle while open

    DWORD m_dwLoginTimeout = 15;  // seconds

private:
    // Connects the allocated handle with m_strConnect: TRUE, or FALSE when the driver manager
    // gave up without an error; a failure raises CDBException.
    BOOL DriverConnect(void* hdbc);
    // Connects the dropped connection's handle again. When the server is still away, raises
    // `lost` with the new attempt's diagnostics added; the handle stays, unconnected, so the next
    // statement fails as lost too and tries again.
    void Reconnect(const CDBException& lost);
    void BeginWrite();
    void EndWrite(bool bCommit);

    CString m_strConnect;
    CString m_strDBMSName;
};
