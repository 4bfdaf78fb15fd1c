// One ODBC statement handle on a connection, freed on every path, with the few steps the
// database classes take on it. Every call goes through the choke point in Odbc.h.
#pragma once

#include "database/Odbc.h"

#include <functional>
#include <optional>
#include <string>

class CLongBinary;

namespace odbc {

class Statement {
public:
    explicit Statement(SQLHDBC hdbc);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Prepare(const std::string& sql);
    // Binds input parameter n (from 1); the value and its indicator must live until Execute ends.
    void BindParameter(SQLUSMALLINT n, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN columnSize, SQLPOINTER value,
                       SQLLEN bufferLength, SQLLEN* indicator);
    // Executes the prepared statement. A parameter bound for data at execution is asked for with
    // the value it was bound with, and `put` sends its bytes with PutBlock.
    void Execute(const std::function<void(SQLPOINTER token)>& put = {});
    // Sends the first `length` bytes of the global block as a data-at-execution parameter, in
    // chunks; an empty value is one empty chunk, as drivers want at least one.
    void PutBlock(HGLOBAL hData, std::size_t length);

    // Binds result column n (from 1) as text into a buffer of `size` bytes, filled by each Fetch.
    void BindColumn(SQLUSMALLINT n, char* buffer, SQLLEN size, SQLLEN* indicator);
    // The next row; false at the end of the result.
    bool Fetch();
    // Column (from 1) of the current row as text, whatever its length; nullopt for NULL.
    std::optional<std::string> GetText(SQLUSMALLINT column);
    // Column of the current row into a new global block of `value`, replacing its block. The
    // block is sized from the lengths the driver returns while reading, not from metadata. False
    // (and no block, count 0) for NULL.
    bool GetLongBinary(SQLUSMALLINT column, CLongBinary& value);
    SQLLEN RowCount();

    SQLHSTMT Handle() const { return m_hstmt; }

private:
    SQLHSTMT m_hstmt = SQL_NULL_HSTMT;
};

}  // namespace odbc
