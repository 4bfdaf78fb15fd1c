// zelmarRecordset as constructed, before any data source is involved.
#include "store/ZelmarRecordset.h"

#include <gtest/gtest.h>

namespace {

TEST(ZelmarRecordset, NewRecordsetHoldsTheDefaults)
{
    CDatabase db;
    zelmarRecordset rs(&db);
    EXPECT_EQ(rs.m_ID, 0);
    EXPECT_TRUE(rs.m_Descr.IsEmpty());
    EXPECT_EQ(rs.m_Bmp.m_hData, nullptr);
    EXPECT_EQ(rs.m_Bmp.m_dwDataLength, 0u);
    // One for each column: ID, Descr and Bmp.
    EXPECT_EQ(rs.m_nFields, 3u);
    EXPECT_TRUE(rs.m_strFilter.IsEmpty());
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(rs.GetDefaultConnect(), "ODBC;DSN=BitmapDB;");
    EXPECT_EQ(rs.GetDefaultSQL(), "BITMAPS");
    // Constructing a recordset over a database does not connect it; opening is a separate step.
    EXPECT_FALSE(db.IsOpen());
}

TEST(ZelmarRecordset, IsRegisteredAsARecordsetThatCannotBeCreatedByName)
{
    const CRuntimeClass* rc = CRuntimeClass::FromName("zelmarRecordset");
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc, &zelmarRecordset::runtimeClass);
    EXPECT_EQ(rc->m_pBaseClass, &CRecordset::runtimeClass);
    // 0xFFFF is the schema number MFC gives to classes without serialization.
    EXPECT_EQ(rc->m_wSchema, 0xFFFFu);
    // The class is found by name, but it has no creation function, so callers get null instead of
    // an object.
    EXPECT_EQ(rc->CreateObject(), nullptr);
    CDatabase db;
    zelmarRecordset rs(&db);
    EXPECT_TRUE(rs.IsKindOf(&CRecordset::runtimeClass));
}

}  // namespace
