// The one place every ODBC call's result passes through: success goes on, a failure reads the
// diagnostics at once and becomes a CDBException. Tests can make any named call fail here.
#pragma once

#include "database/DBException.h"

#include "platform/Windows.h"

// The ODBC headers declare the basic Windows types again; the same types are harmless, and
// _WINDOWS_ keeps them from declaring the two handle types in their own way.
#define _WINDOWS_
#include <sql.h>
#include <sqlext.h>

#include <functional>
#include <optional>

namespace odbc {

// Checks a call's result on `handle`. SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_NO_DATA and
// SQL_NEED_DATA are returned to the caller; anything else throws.
SQLRETURN Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);

// Builds the exception for a failed call from the handle's diagnostic records.
CDBException MakeException(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);

// Test seam: asked before each checked call; a value makes the call report that result instead.
using FaultInjector = std::function<std::optional<SQLRETURN>(const char* call)>;
void SetFaultInjector(FaultInjector injector);
std::optional<SQLRETURN> InjectedFault(const char* call);

// Makes the call named `name` (unless the test seam fails it first) and checks its result.
template <class F>
SQLRETURN Call(const char* name, SQLSMALLINT handleType, SQLHANDLE handle, F&& call)
{
    if (const auto injected = InjectedFault(name)) return Check(*injected, handleType, nullptr);
    return Check(call(), handleType, handle);
}

// The process's one ODBC environment (ODBC 3 behaviour), made on first use.
SQLHENV Environment();

}  // namespace odbc
