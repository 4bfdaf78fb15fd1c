// The one place every ODBC call's result passes through: success goes on, a failure reads the
// diagnostics at once and becomes a CDBException. Tests can make any named call fail here.
#pragma once

#include "database/DBException.h"

#include "database/Sql.h"

#include <functional>
#include <optional>

namespace odbc {

// Checks a call's result on `handle`. SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_NO_DATA and
// SQL_NEED_DATA are returned to the caller; anything else throws.
SQLRETURN Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);

// Builds the exception for a failed call from the handle's diagnostic records.
CDBException MakeException(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);

// An exception of the database classes' own (a misuse, a row that is gone), in the same form as a
// driver's: one record with the SQLSTATE, native error 0 and the origin "[Zelmar]".
CDBException OwnException(const char* sqlState, const char* message);

// Test seam: asked before each checked call; a value makes the call report that result instead.
// A fault that names no SQLSTATE reports HY000, as a failure without diagnostics does.
struct Fault {
    Fault(SQLRETURN rc = SQL_ERROR, const char* sqlState = nullptr) : rc(rc), sqlState(sqlState) {}
    SQLRETURN rc;
    const char* sqlState;  // static text, or null
};
using FaultInjector = std::function<std::optional<Fault>(const char* call)>;
void SetFaultInjector(FaultInjector injector);
std::optional<Fault> InjectedFault(const char* call);
// The result of an injected fault: returned when it is one Check lets pass, else raised.
SQLRETURN Injected(const Fault& fault);

// Makes the call named `name` (unless the test seam fails it first) and checks its result.
template <class F>
SQLRETURN Call(const char* name, SQLSMALLINT handleType, SQLHANDLE handle, F&& call)
{
    if (const auto injected = InjectedFault(name)) return Injected(*injected);
    return Check(call(), handleType, handle);
}

// The process's one ODBC environment (ODBC 3 behaviour), made on first use.
SQLHENV Environment();

}  // namespace odbc
