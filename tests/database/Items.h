// A recordset of the tests' own over table ITEMS, so that the database classes are seen to work
// for any table: an integer, a text and a long binary column.
#pragma once

#include "database/Recordset.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/DriverTest.h"

#include <cstring>
#include <string>

class CItems : public CRecordset {
public:
    explicit CItems(CDatabase* pDatabase) : CRecordset(pDatabase) { m_nFields = 3; }

    short m_N = 0;
    CString m_Name;
    CLongBinary m_Data;
    CString m_strConnect = "ODBC;DSN=BitmapDB;";

    CString GetDefaultConnect() override { return m_strConnect; }
    CString GetDefaultSQL() override { return "ITEMS"; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Int(pFX, "N", m_N);
        RFX_Text(pFX, "Name", m_Name, 40, SQL_VARCHAR);
        RFX_LongBinary(pFX, "Data", m_Data);
    }
};

inline std::string ItemsSchema(testsupport::Driver driver)
{
    return std::string("CREATE TABLE ITEMS (N INTEGER, Name VARCHAR(40), Data ") +
           (driver == testsupport::Driver::sqlite ? "BLOB" : "BYTEA") + ")";
}

// Puts bytes into the long binary field as a program would: a new block, the count, and the
// field marked changed and not null.
inline void Assign(CRecordset& rs, CLongBinary& field, const std::string& bytes)
{
    if (field.m_hData != nullptr) GlobalFree(field.m_hData);
    field.m_hData = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    std::memcpy(GlobalLock(field.m_hData), bytes.data(), bytes.size());
    GlobalUnlock(field.m_hData);
    field.m_dwDataLength = static_cast<DWORD>(bytes.size());
    rs.SetFieldDirty(&field);
    rs.SetFieldNull(&field, FALSE);
}

inline std::string Bytes(const CLongBinary& field)
{
    if (field.m_hData == nullptr) return "<no block>";
    std::string bytes(static_cast<const char*>(GlobalLock(field.m_hData)), field.m_dwDataLength);
    GlobalUnlock(field.m_hData);
    return bytes;
}

// A test over an empty ITEMS table, with the connection open.
class ItemsTest : public testsupport::DriverTest {
protected:
    bool WithSchema() const override { return false; }
    bool UseTrace() const override { return true; }
    void SetUp() override
    {
        DriverTest::SetUp();
        if (IsSkipped()) return;
        Source().Execute(ItemsSchema(GetParam()));
        ASSERT_TRUE(m_db.Open(nullptr, FALSE, FALSE, Source().ConnectString().c_str()));
    }

    CDatabase m_db;
};
