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

}  // namespace

CDatabase::~CDatabase() { Close(); }

BOOL CDatabase::Open(const char* lpszDSN, BOOL, BOOL bReadOnly, const char* lpszConnect)
{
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
        SQLSetConnectAttr(hdbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_dwLoginTimeout)), 0);
        if (bReadOnly)
            SQLSetConnectAttr(hdbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_MODE_READ_ONLY)), 0);
        const char* connect = ForDriverManager(m_strConnect);
        SQLCHAR out[1024];
        SQLSMALLINT outLength = 0;
        // No prompting: a desktop program here has no driver dialogs, so missing details fail.
        const SQLRETURN rc = odbc::Call("SQLDriverConnect", SQL_HANDLE_DBC, hdbc, [&] {
            return SQLDriverConnect(hdbc, SQLHWND{}, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connect)), SQL_NTS, out,
                                    sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
        });
        if (rc == SQL_NO_DATA) {
            SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
            return FALSE;
        }
    } catch (...) {
        SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
        throw;
    }
    m_hdbc = hdbc;
    return TRUE;
}

void CDatabase::Close()
{
    if (m_hdbc == nullptr) return;
    SQLHDBC hdbc = m_hdbc;
    m_hdbc = nullptr;
    SQLDisconnect(hdbc);
    SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
}
