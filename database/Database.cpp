/*
 * Opens and closes one ODBC connection handle and supports the retry and transaction logic of Run
 * and RunWrite in the header. Open and Reconnect share DriverConnect, so a lost connection is made
 * again from the stored connect string. IsConnectionLost and IsConnectionDead decide whether Run
 * may retry; BeginWrite and EndWrite bracket a write by switching autocommit off and on.
 */
#include "database/Database.h"

#include "database/Odbc.h"

#include <cstring>

const CRuntimeClass CDatabase::runtimeClass{"CDatabase", sizeof(CDatabase), 0xFFFF, nullptr, &CObject::runtimeClass};
const CRuntimeClass* CDatabase::GetRuntimeClass() const { return &runtimeClass; }

namespace {

constexpr const char kOdbcPrefix[] = "ODBC;";

// The driver manager takes the connect string without the framework's "ODBC;" prefix.
const char* ForDriverManager(const CString& connect)
{
    const char* s = connect;
    return std::strncmp(s, kOdbcPrefix, sizeof kOdbcPrefix - 1) == 0 ? s + sizeof kOdbcPrefix - 1 : s;
}

void SetConnectAttr(SQLHDBC hdbc, SQLINTEGER attribute, SQLULEN value)
{
    // ODBC passes integer attributes in the pointer argument itself. The result is ignored, so a
    // driver that refuses one doesn't stop the caller.
    SQLSetConnectAttr(hdbc, attribute, reinterpret_cast<SQLPOINTER>(value), 0);
}

}  // namespace

CDatabase::~CDatabase() { Close(); }

BOOL CDatabase::Open(const char* lpszDSN, BOOL, BOOL bReadOnly, const char* lpszConnect)
{
    // An open connection is kept and the arguments are ignored; Close must come first to switch
    // data sources.
    if (IsOpen()) return TRUE;
    if (lpszDSN != nullptr && *lpszDSN != '\0') {
        m_strConnect = kOdbcPrefix;
        m_strConnect += "DSN=";
        m_strConnect += lpszDSN;
        m_strConnect += ";";
    } else {
        m_strConnect = lpszConnect != nullptr ? lpszConnect : kOdbcPrefix;
    }

    SQLHDBC hdbc = SQL_NULL_HDBC;
    const SQLHENV env = odbc::Environment();
    odbc::Call("SQLAllocHandle", SQL_HANDLE_ENV, env, [&] { return SQLAllocHandle(SQL_HANDLE_DBC, env, &hdbc); });
    try {
        // The login timeout only has an effect when set before connecting.
        SetConnectAttr(hdbc, SQL_ATTR_LOGIN_TIMEOUT, m_dwLoginTimeout);
        if (bReadOnly) SetConnectAttr(hdbc, SQL_ATTR_ACCESS_MODE, SQL_MODE_READ_ONLY);
        if (!DriverConnect(hdbc)) {
            SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
            return FALSE;
        }
    } catch (...) {
        SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
        throw;
    }
    // Stored only after success, so a failed Open leaves IsOpen false and can be repeated.
    m_hdbc = hdbc;
    return TRUE;
}

BOOL CDatabase::DriverConnect(void* hdbc)
{
    const char* connect = ForDriverManager(m_strConnect);
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // No prompting: a desktop program here has no driver dialogs, so missing details fail.
    const SQLRETURN rc = odbc::Call("SQLDriverConnect", SQL_HANDLE_DBC, hdbc, [&] {
        return SQLDriverConnect(hdbc, SQLHWND{}, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connect)), SQL_NTS, out,
                                sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    });
    if (rc == SQL_NO_DATA) return FALSE;

    SQLCHAR name[64] = {};
    SQLSMALLINT nameLength = 0;
    if (SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, name, sizeof name, &nameLength)))
        m_strDBMSName = reinterpret_cast<const char*>(name);
    return TRUE;
}

void CDatabase::Close()
{
    // Makes a second Close harmless, such as the destructor's after an explicit one.
    if (m_hdbc == nullptr) return;
    SQLHDBC hdbc = m_hdbc;
    m_hdbc = nullptr;
    SQLDisconnect(hdbc);
    SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
}

bool CDatabase::IsConnectionLost(const CDBException& e)
{
    // Every diagnostic record counts: a driver may put its own record before the server's.
    const char* s = e.m_strStateNativeOrigin;
    for (const char* p = std::strstr(s, "State:"); p != nullptr; p = std::strstr(p + 1, "State:")) {
        // Skips the six characters of "State:"; in "State:08S01,Native:..." it points at 08S01,
        // which matches class 08.
        const char* state = p + 6;
        if (std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P01", 5) == 0) return true;
    }
    return false;
}

bool CDatabase::IsConnectionDead() const
{
    SQLUINTEGER dead = SQL_CD_FALSE;
    return m_hdbc != nullptr && SQL_SUCCEEDED(SQLGetConnectAttr(m_hdbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE;
}

void CDatabase::Reconnect(const CDBException& lost)
{
    if (m_hdbc == nullptr) throw lost;
    // The handle must be disconnected before it can connect again. Its result doesn't matter, as
    // the link is already gone.
    SQLDisconnect(m_hdbc);
    BOOL connected = FALSE;
    try {
        connected = DriverConnect(m_hdbc);
    } catch (const CDBException& again) {
        // The copy keeps the first failure's code and SQLSTATE; only the two texts grow.
        CDBException both = lost;
        both.m_strError += again.m_strError;
        both.m_strStateNativeOrigin += again.m_strStateNativeOrigin;
        throw both;
    }
    if (!connected) throw lost;
}

// RunWrite calls this inside the retried step, so a second attempt starts its transaction on the
// new connection.
void CDatabase::BeginWrite()
{
    odbc::Call("SQLSetConnectAttr", SQL_HANDLE_DBC, m_hdbc, [&] {
        return SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    });
}

void CDatabase::EndWrite(bool bCommit)
{
    // Reads run in autocommit, so that no transaction (and on SQLite no lock) outlives a statement.
    auto restore = [&] {
        // The rollback must come first: switching autocommit on commits a transaction that is
        // still open.
        if (!bCommit) SQLEndTran(SQL_HANDLE_DBC, m_hdbc, SQL_ROLLBACK);
        SetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
    };
    if (!bCommit) return restore();
    try {
        odbc::Call("SQLEndTran", SQL_HANDLE_DBC, m_hdbc, [&] { return SQLEndTran(SQL_HANDLE_DBC, m_hdbc, SQL_COMMIT); });
    } catch (...) {
        // restore captures bCommit by reference, so clearing it makes a failed commit roll back.
        bCommit = false;
        restore();
        throw;
    }
    restore();
}
