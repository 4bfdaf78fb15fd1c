/*
 * Turns ODBC return codes into either a result the caller goes on with or a thrown CDBException.
 * Check lets four codes pass and hands the rest to MakeException, which reads the handle's
 * diagnostics at once, because a later call on that handle discards them. Injected faults leave by
 * the same two exits. The injector and the environment are function-local statics, made on first
 * use.
 */
#include "database/Odbc.h"

#include <cstdio>
#include <string>

namespace odbc {
namespace {

FaultInjector& Injector()
{
    static FaultInjector injector;
    return injector;
}

// "[unixODBC][Driver Manager]Data source name not found" splits into its origin (the bracketed
// components) and its message.
void SplitOrigin(const std::string& text, std::string& origin, std::string& message)
{
    // Skips complete bracket groups only: "[A][B]text" splits at 6, while an unclosed "[A" stays
    // in the message.
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == '[') {
        const std::size_t close = text.find(']', pos);
        if (close == std::string::npos) break;
        pos = close + 1;
    }
    origin = text.substr(0, pos);
    message = text.substr(pos);
}

// The results a caller goes on with; every other one is a failure.
bool Passes(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA || rc == SQL_NEED_DATA;
}

}  // namespace

void SetFaultInjector(FaultInjector injector) { Injector() = std::move(injector); }

std::optional<Fault> InjectedFault(const char* call)
{
    // An empty std::function must not be called, so without an injector the answer is no fault.
    return Injector() ? Injector()(call) : std::nullopt;
}

SQLRETURN Injected(const Fault& fault)
{
    // With a null handle Check reads no diagnostics, so a failing code becomes HY000.
    if (fault.sqlState == nullptr || Passes(fault.rc)) return Check(fault.rc, SQL_HANDLE_STMT, nullptr);
    CDBException e = OwnException(fault.sqlState, "Injected failure.");
    // OwnException sets SQL_ERROR; the fault may name another failing code.
    e.m_nRetCode = static_cast<RETCODE>(fault.rc);
    throw e;
}

CDBException OwnException(const char* sqlState, const char* message)
{
    CString error = message;
    error += "\n";
    CString states = "State:";
    states += sqlState;
    states += ",Native:0,Origin:[Zelmar]\n";
    CDBException e(static_cast<RETCODE>(SQL_ERROR), error, states);
    e.m_strSqlState = sqlState;
    return e;
}

CDBException MakeException(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle)
{
    CString error;
    CString states;
    CString firstState;
    if (handle != nullptr) {
        // A driver may keep many records; a bounded number is enough to say what went wrong.
        for (SQLSMALLINT record = 1; record <= 16; ++record) {
            SQLCHAR state[6] = {};
            SQLINTEGER native = 0;
            SQLCHAR text[SQL_MAX_MESSAGE_LENGTH + 1] = {};
            SQLSMALLINT length = 0;
            const SQLRETURN r = SQLGetDiagRec(handleType, handle, record, state, &native, text, sizeof text - 1, &length);
            // SQL_NO_DATA ends the list. SQL_SUCCESS_WITH_INFO means the text was cut to the
            // buffer, which is still usable.
            if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) break;
            std::string origin, message;
            SplitOrigin(reinterpret_cast<const char*>(text), origin, message);
            error += message.c_str();
            error += "\n";
            char line[64];
            std::snprintf(line, sizeof line, "State:%s,Native:%ld,Origin:", reinterpret_cast<const char*>(state),
                          static_cast<long>(native));
            states += line;
            states += origin.c_str();
            states += "\n";
            if (firstState.IsEmpty()) firstState = reinterpret_cast<const char*>(state);
        }
    }
    // Reached with a null handle or one without records, so that the exception still has a text
    // and a state.
    if (error.IsEmpty()) {
        char line[64];
        std::snprintf(line, sizeof line, "ODBC call failed with return code %d.\n", static_cast<int>(rc));
        error = line;
        states = "State:HY000,Native:0,Origin:\n";
        firstState = "HY000";
    }
    CDBException e(static_cast<RETCODE>(rc), error, states);
    e.m_strSqlState = firstState;
    return e;
}

SQLRETURN Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle)
{
    if (Passes(rc)) return rc;
    throw MakeException(rc, handleType, handle);
}

SQLHENV Environment()
{
    // Initialised once, even with concurrent first callers. A failed allocation is remembered as
    // null, so later calls throw too.
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h) != SQL_SUCCESS) return SQLHENV{SQL_NULL_HENV};
        // Must be set before a connection is allocated on the environment. The value itself
        // travels in the pointer argument.
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    if (env == SQL_NULL_HENV) throw MakeException(SQL_ERROR, SQL_HANDLE_ENV, nullptr);
    return env;
}

}  // namespace odbc
