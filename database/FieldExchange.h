// Field exchange: a recordset's DoFieldExchange names the columns of its query, in order, and
// the members they are exchanged with. The recordset then reads rows into those members and
// writes them from there.
#pragma once

#include "database/LongBinary.h"
#include "database/RecordField.h"
#include "database/Sql.h"
#include "framework/String.h"

#include <vector>

class CFieldExchange {
public:
    // Only result columns are exchanged here; the program's queries take no parameters.
    enum FieldType { noFieldType = -1, outputColumn = 0 };

    // The fields exchanged after this call are of this kind. A field exchanged before any
    // kind is set is no column (and the recordset's field count then disagrees).
    void SetFieldType(UINT nFieldType) { m_nFieldType = static_cast<int>(nFieldType); }

    // Adds a column of the kind set last.
    void Exchange(CRecordField field);

private:
    friend class CRecordset;
    explicit CFieldExchange(std::vector<CRecordField>& fields) : m_fields(fields) {}

    std::vector<CRecordField>& m_fields;
    int m_nFieldType = noFieldType;
};

// A 16-bit signed integer column.
void RFX_Int(CFieldExchange* pFX, const char* szName, short& value);
// A text column of at most nMaxLength characters, exchanged as SQL type nColumnType.
void RFX_Text(CFieldExchange* pFX, const char* szName, CString& value, int nMaxLength = 255, int nColumnType = SQL_VARCHAR);
// A long binary column.
void RFX_LongBinary(CFieldExchange* pFX, const char* szName, CLongBinary& value);
