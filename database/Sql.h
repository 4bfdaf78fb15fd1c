// The ODBC C interface, for code that names SQL types and codes (field exchange, statements).
#pragma once

#include "platform/Windows.h"

// The ODBC headers declare the basic Windows types again; the same types are harmless, and
// _WINDOWS_ keeps them from declaring the two handle types in their own way.
#ifndef _WINDOWS_
#define _WINDOWS_
#endif
#include <sql.h>
#include <sqlext.h>
