#include "database/Statement.h"

#include "database/LongBinary.h"
#include "framework/Exception.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace odbc {
namespace {

// Long data crosses in pieces of this size: small enough to keep drivers' own buffers modest,
// large enough that the calls cost nothing next to the copying.
constexpr std::size_t kChunk = std::size_t{1} << 20;
// A first read of this size tells the value's length and holds small values whole.
constexpr SQLLEN kFirstRead = 64 * 1024;

// A locked global block, unlocked on every path.
class BlockLock {
public:
    explicit BlockLock(HGLOBAL h) : m_h(h), m_p(static_cast<char*>(GlobalLock(h))) {}
    ~BlockLock() { GlobalUnlock(m_h); }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;
    char* Data() const { return m_p; }

private:
    HGLOBAL m_h;
    char* m_p;
};

HGLOBAL AllocBlock(std::size_t size)
{
    if (size > std::numeric_limits<DWORD>::max())
        throw OwnException("HY001", "The value is longer than a long binary field holds (4 GB).");
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size));
    if (h == nullptr) AfxThrowMemoryException();
    return h;
}

// Gives the block exactly `size` bytes; an unlocked movable block may move.
void ResizeBlock(HGLOBAL h, std::size_t size)
{
    if (size > std::numeric_limits<DWORD>::max())
        throw OwnException("HY001", "The value is longer than a long binary field holds (4 GB).");
    if (GlobalReAlloc(h, static_cast<DWORD>(size), GMEM_MOVEABLE) == nullptr) AfxThrowMemoryException();
}

}  // namespace

Statement::Statement(SQLHDBC hdbc)
{
    Call("SQLAllocHandle", SQL_HANDLE_DBC, hdbc, [&] { return SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &m_hstmt); });
}

Statement::~Statement()
{
    if (m_hstmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
}

void Statement::Prepare(const std::string& sql)
{
    Call("SQLPrepare", SQL_HANDLE_STMT, m_hstmt, [&] {
        return SQLPrepare(m_hstmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), static_cast<SQLINTEGER>(sql.size()));
    });
}

void Statement::BindParameter(SQLUSMALLINT n, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN columnSize, SQLPOINTER value,
                              SQLLEN bufferLength, SQLLEN* indicator)
{
    Call("SQLBindParameter", SQL_HANDLE_STMT, m_hstmt, [&] {
        return SQLBindParameter(m_hstmt, n, SQL_PARAM_INPUT, cType, sqlType, columnSize, 0, value, bufferLength, indicator);
    });
}

void Statement::Execute(const std::function<void(SQLPOINTER token)>& put)
{
    SQLRETURN rc = Call("SQLExecute", SQL_HANDLE_STMT, m_hstmt, [&] { return SQLExecute(m_hstmt); });
    while (rc == SQL_NEED_DATA) {
        SQLPOINTER token = nullptr;
        rc = Call("SQLParamData", SQL_HANDLE_STMT, m_hstmt, [&] { return SQLParamData(m_hstmt, &token); });
        if (rc == SQL_NEED_DATA) {
            if (!put) throw OwnException("HY000", "A parameter wants its data at execution, and none was given.");
            put(token);
        }
    }
}

void Statement::PutBlock(HGLOBAL hData, std::size_t length)
{
    BlockLock lock(hData);
    const char* p = lock.Data();
    if (p == nullptr && length != 0) throw OwnException("HY009", "A long binary value has no memory block.");
    std::size_t sent = 0;
    do {
        const std::size_t n = std::min(kChunk, length - sent);
        Call("SQLPutData", SQL_HANDLE_STMT, m_hstmt,
             [&] { return SQLPutData(m_hstmt, const_cast<char*>(p + sent), static_cast<SQLLEN>(n)); });
        sent += n;
    } while (sent < length);
}

void Statement::BindColumn(SQLUSMALLINT n, char* buffer, SQLLEN size, SQLLEN* indicator)
{
    Call("SQLBindCol", SQL_HANDLE_STMT, m_hstmt, [&] { return SQLBindCol(m_hstmt, n, SQL_C_CHAR, buffer, size, indicator); });
}

bool Statement::Fetch()
{
    return Call("SQLFetch", SQL_HANDLE_STMT, m_hstmt, [&] { return SQLFetch(m_hstmt); }) != SQL_NO_DATA;
}

std::optional<std::string> Statement::GetText(SQLUSMALLINT column)
{
    std::string text;
    char buffer[1024];
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN rc = Call("SQLGetData", SQL_HANDLE_STMT, m_hstmt,
                                  [&] { return SQLGetData(m_hstmt, column, SQL_C_CHAR, buffer, sizeof buffer, &length); });
        if (rc == SQL_NO_DATA) break;
        if (length == SQL_NULL_DATA) return std::nullopt;
        // A piece that did not fit fills the buffer but for its terminating zero.
        const bool partial = length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(sizeof buffer);
        text.append(buffer, partial ? sizeof buffer - 1 : static_cast<std::size_t>(length));
        if (rc == SQL_SUCCESS || !partial) break;
    }
    return text;
}

bool Statement::GetLongBinary(SQLUSMALLINT column, CLongBinary& value)
{
    if (value.m_hData != nullptr) GlobalFree(value.m_hData);
    value.m_hData = nullptr;
    value.m_dwDataLength = 0;

    // Each read returns what was left before it, or SQL_NO_TOTAL: the first says how large a
    // block to take, the rest go straight into the block, which grows only when the driver has
    // more than it said.
    char first[kFirstRead];
    SQLLEN left = 0;
    SQLRETURN rc = Call("SQLGetData", SQL_HANDLE_STMT, m_hstmt,
                        [&] { return SQLGetData(m_hstmt, column, SQL_C_BINARY, first, sizeof first, &left); });
    if (rc == SQL_NO_DATA || left == SQL_NULL_DATA) return false;
    auto complete = [&](SQLLEN room) { return rc == SQL_SUCCESS || (left != SQL_NO_TOTAL && left <= room); };
    bool done = complete(kFirstRead);
    std::size_t got = done ? static_cast<std::size_t>(std::min(left, kFirstRead)) : sizeof first;
    std::size_t size = done ? got : left == SQL_NO_TOTAL ? 2 * sizeof first : static_cast<std::size_t>(left);
    std::size_t want = 0;  // the size the driver's last count asks for, when it gave one

    HGLOBAL h = AllocBlock(size);
    try {
        std::memcpy(BlockLock(h).Data(), first, got);
        while (!done) {
            if (got == size) ResizeBlock(h, size = want > got ? want : std::max(2 * size, size + kChunk));
            BlockLock lock(h);
            const SQLLEN room = static_cast<SQLLEN>(size - got);
            rc = Call("SQLGetData", SQL_HANDLE_STMT, m_hstmt,
                      [&] { return SQLGetData(m_hstmt, column, SQL_C_BINARY, lock.Data() + got, room, &left); });
            if (rc == SQL_NO_DATA) break;
            done = complete(room);
            got += static_cast<std::size_t>(done ? std::min(left, room) : room);
            want = !done && left != SQL_NO_TOTAL ? got + static_cast<std::size_t>(left - room) : 0;
        }
        if (got != size) ResizeBlock(h, got);
    } catch (...) {
        GlobalFree(h);
        throw;
    }
    value.m_hData = h;
    value.m_dwDataLength = static_cast<DWORD>(got);
    return true;
}

SQLLEN Statement::RowCount()
{
    SQLLEN rows = 0;
    Call("SQLRowCount", SQL_HANDLE_STMT, m_hstmt, [&] { return SQLRowCount(m_hstmt, &rows); });
    return rows;
}

}  // namespace odbc
