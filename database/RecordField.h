// One column a recordset exchanges with a member of its own: the column's name, the member, and
// the state the next write needs (changed, null, and the value when editing began).
#pragma once

#include "database/LongBinary.h"
#include "database/Sql.h"
#include "framework/String.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace odbc {
class Statement;
}

class CRecordField {
public:
    using Member = std::variant<short*, CString*, CLongBinary*>;

    CRecordField(const char* szName, Member member, int nMaxLength = 0, int nColumnType = 0);

    const std::string& Name() const { return m_strName; }
    // A long binary column is not read with its row; its bytes are fetched when asked for.
    bool IsLong() const { return std::holds_alternative<CLongBinary*>(m_member); }
    bool Holds(const void* pv) const;

    // Sets the member from a row's value, as text (nullopt for NULL). An integer that does not
    // fit the member raises CDBException (SQLSTATE 22003), rather than wrapping as drivers do.
    void Load(std::optional<std::string_view> value);
    // The bytes a bound result column needs for any value the field can hold, as text.
    long BoundSize() const;
    // The member's value as text, nullopt while the field is null.
    std::optional<std::string> Value() const;
    // Reads the current row's long binary value from column `column` of `statement`.
    void Fetch(odbc::Statement& statement, SQLUSMALLINT column);
    // A new row begins: the member holds its null value, unchanged. An integer's null value is
    // kNullShort, so that assigning 0 is seen as an assignment; a text's is the empty text, so a
    // new row's empty text is stored as NULL (and reads back empty); a long binary has no block.
    void BeginAdd();
    static constexpr short kNullShort = 0x7EE4;
    // Editing the current row begins: the value is remembered, so that the write can tell
    // what was assigned.
    void BeginEdit();
    // The write includes this field: a changed value, or a field marked changed; a long binary
    // field only when it is marked changed and holds a value.
    bool IsToBeWritten() const;
    // Binds the field as input parameter n of the write; the field keeps the value alive.
    void Bind(odbc::Statement& statement, SQLUSMALLINT n);
    // Sends a long binary value bound for data at execution.
    void PutData(odbc::Statement& statement) const;
    // After the write: the written value is the row's.
    void Written();

    void SetDirty(bool bDirty);
    void SetNull(bool bNull);
    bool IsNull() const { return m_bNull; }
    // A long binary field holds the current row's bytes (fetched, or assigned for the write).
    bool IsFetched() const { return m_bFetched; }
    void Unfetch();

private:
    void Clear();
    void Remember();
    bool ValueChanged() const;

    std::string m_strName;
    Member m_member;
    int m_nMaxLength;
    int m_nColumnType;
    bool m_bDirty = false;
    bool m_bNull = true;
    bool m_bFetched = false;
    std::optional<std::string> m_before;  // the value when editing began
    // The parameter's value and indicator while a write runs.
    std::string m_param;
    short m_nParam = 0;
    SQLLEN m_nIndicator = 0;
};
