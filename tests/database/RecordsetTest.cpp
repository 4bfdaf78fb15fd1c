// The recordset over both drivers: the snapshot and its flags, writes of exactly the current row,
// fetch on demand, and the failures a caller must see.
#include "tests/database/Items.h"

#include <functional>

using testsupport::Driver;

namespace {

class RecordsetTest : public ItemsTest {
protected:
    std::vector<std::vector<std::string>> Rows() { return Source().Query("SELECT N, Name FROM ITEMS ORDER BY N"); }
};

TEST_P(RecordsetTest, MisuseRaisesAndChangesNothing)
{
    Source().Execute("INSERT INTO ITEMS (N, Name) VALUES (1, 'one')");
    const struct {
        const char* what;
        std::function<void(CItems&)> misuse;
    } cases[] = {
        {"move past the end", [](CItems& rs) { rs.MoveNext(), rs.MoveNext(); }},
        {"update without AddNew or Edit", [](CItems& rs) { rs.m_Name = "x", rs.Update(); }},
        {"edit without a current row", [](CItems& rs) { rs.MoveNext(), rs.Edit(); }},
        {"a member that is no field", [](CItems& rs) { rs.SetFieldDirty(&rs.m_strConnect); }},
        {"move when closed", [](CItems& rs) { rs.Close(), rs.MoveFirst(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CItems rs(&m_db);
        rs.Open();
        EXPECT_THROW(c.misuse(rs), CDBException);
    }
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "one"}}));
}

TEST_P(RecordsetTest, FieldCountMustAgreeWithTheFieldExchange)
{
    CItems rs(&m_db);
    rs.m_nFields = 2;
    try {
        rs.Open();
        FAIL() << "opened";
    } catch (const CDBException& e) {
        EXPECT_NE(e.m_strError.Find("field count"), -1) << e.m_strError;
    }
    EXPECT_FALSE(rs.IsOpen());
}

TEST_P(RecordsetTest, BorrowedConnectionIsNeverOpenedOrClosed)
{
    CDatabase unopened;
    {
        CItems rs(&unopened);
        try {
            rs.Open();
            FAIL() << "opened";
        } catch (const CDBException& e) {
            EXPECT_EQ(e.m_strSqlState, "08003");
        }
    }
    EXPECT_FALSE(unopened.IsOpen());

    {
        CItems rs(&m_db);
        rs.Open();
        rs.Close();
    }
    EXPECT_TRUE(m_db.IsOpen());
    CItems again(&m_db);
    EXPECT_TRUE(again.Open());
}

TEST_P(RecordsetTest, WithoutConnectionOpensItsOwnWithTheDefaultConnect)
{
    Source().Execute("INSERT INTO ITEMS (N, Name) VALUES (3, 'three')");
    CItems rs(nullptr);
    rs.m_strConnect = Source().ConnectString().c_str();
    ASSERT_TRUE(rs.Open());
    EXPECT_EQ(rs.m_N, 3);
    EXPECT_STREQ(rs.m_Name, "three");
}

// Both drivers convert an out-of-range integer to a 16-bit one by wrapping it (70000 becomes
// 4464); the recordset refuses it at the row that holds it.
TEST_P(RecordsetTest, IdentifierThatDoesNotFitIsRefusedAtItsRow)
{
    const struct {
        const char* value;
        const char* state;  // null: it fits
        bool sqliteOnly;
    } cases[] = {
        {"32767", nullptr, false}, {"-32768", nullptr, false}, {"32768", "22003", false},
        {"-32769", "22003", false}, {"70000", "22003", false},  {"'x1'", "22018", true},
    };
    for (const auto& c : cases) {
        if (c.sqliteOnly && !IsSqlite()) continue;
        SCOPED_TRACE(c.value);
        Source().Execute("DELETE FROM ITEMS");
        Source().Execute(std::string("INSERT INTO ITEMS (N, Name) VALUES (1, 'before'), (") + c.value + ", 'odd')");
        CItems rs(&m_db);
        rs.Open();
        EXPECT_EQ(rs.m_N, 1);
        if (c.state == nullptr) {
            rs.MoveNext();
            EXPECT_EQ(std::to_string(rs.m_N), c.value);
            continue;
        }
        try {
            rs.MoveNext();
            FAIL() << "read as " << rs.m_N;
        } catch (const CDBException& e) {
            EXPECT_EQ(e.m_strSqlState, c.state);
        }
    }
}

TEST_P(RecordsetTest, NullFieldsReadAsEmptyAndNullIsWritten)
{
    Source().Execute("INSERT INTO ITEMS (N, Name) VALUES (NULL, NULL)");
    CItems rs(&m_db);
    rs.Open();
    EXPECT_EQ(rs.m_N, 0);
    EXPECT_TRUE(rs.IsFieldNull(&rs.m_N));
    EXPECT_TRUE(rs.IsFieldNull(&rs.m_Name));
    EXPECT_FALSE(rs.FetchLongBinary(rs.m_Data));
    EXPECT_EQ(rs.m_Data.m_hData, nullptr);

    rs.Edit();
    rs.m_N = 8;
    rs.m_Name = "eight";
    EXPECT_TRUE(rs.Update());
    rs.Edit();
    rs.SetFieldNull(&rs.m_Name);
    rs.m_N = 9;
    rs.SetFieldDirty(&rs.m_N, FALSE);  // assigned, but marked unchanged: not written
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"8", "<null>"}}));
}

// Values are read into buffers sized for the field; a longer text is still read whole.
TEST_P(RecordsetTest, TextLongerThanItsFieldIsReadWhole)
{
    if (!IsSqlite()) Source().Execute("ALTER TABLE ITEMS ALTER COLUMN Name TYPE TEXT");
    const std::string longer(5000, 'y');
    Source().Execute("INSERT INTO ITEMS (N, Name) VALUES (1, 'short'), (2, '" + longer + "'), (3, NULL)");
    CItems rs(&m_db);
    rs.Open();
    EXPECT_STREQ(rs.m_Name, "short");
    rs.MoveNext();
    EXPECT_EQ(rs.m_Name.str(), longer);
    rs.MoveNext();
    EXPECT_TRUE(rs.IsFieldNull(&rs.m_Name));
    EXPECT_EQ(rs.m_N, 3);
}

// A snapshot does not take the rows it adds: after the new row is written, the row that was
// current is current again, its picture included.
TEST_P(RecordsetTest, AfterAddingTheCurrentRowIsCurrentAgain)
{
    {
        CItems rs(&m_db);
        rs.Open();
        rs.AddNew();
        rs.m_N = 1;
        rs.m_Name = "first";
        Assign(rs, rs.m_Data, "first picture");
        EXPECT_TRUE(rs.Update());
    }
    CItems rs(&m_db);
    rs.Open();
    rs.AddNew();
    rs.m_N = 0;  // 0 is a value like any other
    rs.m_Name = "second";
    Assign(rs, rs.m_Data, "second picture");
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(rs.m_N, 1);
    EXPECT_STREQ(rs.m_Name, "first");
    ASSERT_TRUE(rs.FetchLongBinary(rs.m_Data));
    EXPECT_EQ(Bytes(rs.m_Data), "first picture");
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"0", "second"}, {"1", "first"}}));
}

// After an update PostgreSQL keeps the row under a new identity: a second edit of the same row
// must still find it.
TEST_P(RecordsetTest, RowIsFoundAgainAfterEachUpdate)
{
    Source().Execute("INSERT INTO ITEMS (N, Name) VALUES (1, 'a'), (2, 'b')");
    CItems rs(&m_db);
    rs.Open();
    for (const char* name : {"first", "second", "third"}) {
        rs.Edit();
        rs.m_Name = name;
        Assign(rs, rs.m_Data, name);
        EXPECT_TRUE(rs.Update());
    }
    rs.MoveNext();
    rs.MoveFirst();
    EXPECT_STREQ(rs.m_Name, "third");
    EXPECT_TRUE(rs.FetchLongBinary(rs.m_Data));
    EXPECT_EQ(Bytes(rs.m_Data), "third");
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "third"}, {"2", "b"}}));
}

TEST_P(RecordsetTest, RowChangedOrDeletedByAnotherUserIsNotWrittenSilently)
{
    Source().Execute("INSERT INTO ITEMS (N, Name) VALUES (1, 'a')");
    CItems rs(&m_db);
    rs.Open();
    Source().Execute("DELETE FROM ITEMS");
    EXPECT_THROW(rs.FetchLongBinary(rs.m_Data), CDBException);
    rs.Edit();
    rs.m_Name = "lost?";
    EXPECT_THROW(rs.Update(), CDBException);
    EXPECT_TRUE(Rows().empty());
}

// Listing never names the long binary column to the driver; the bytes come when asked for, for
// the current row only, and moving on frees them.
TEST_P(RecordsetTest, LongBinaryIsFetchedOnDemandForTheCurrentRow)
{
    for (int n = 1; n <= 3; ++n) {
        CItems add(&m_db);
        add.Open();
        add.AddNew();
        add.m_N = static_cast<short>(n);
        Assign(add, add.m_Data, std::string(1000 * n, static_cast<char>('a' + n)));
        add.Update();
    }
    const std::size_t blocks = GlobalBlockCount();
    const std::size_t statements = Statements().size();
    CItems rs(&m_db);
    rs.Open();
    for (; !rs.IsEOF(); rs.MoveNext()) EXPECT_EQ(rs.m_Data.m_hData, nullptr);
    EXPECT_EQ(GlobalBlockCount(), blocks);
    const auto listing = Statements();
    ASSERT_EQ(listing.size(), statements + 1);
    EXPECT_EQ(listing.back().find("Data"), std::string::npos) << listing.back();

    rs.MoveFirst();
    rs.MoveNext();
    ASSERT_TRUE(rs.FetchLongBinary(rs.m_Data));
    EXPECT_EQ(Statements().size(), statements + 2);
    EXPECT_EQ(rs.m_Data.m_dwDataLength, 2000u);
    EXPECT_EQ(Bytes(rs.m_Data), std::string(2000, 'c'));
    EXPECT_EQ(GlobalBlockCount(), blocks + 1);
    rs.MoveNext();
    EXPECT_EQ(rs.m_Data.m_hData, nullptr);
    EXPECT_EQ(GlobalBlockCount(), blocks);
    rs.MoveNext();
    EXPECT_FALSE(rs.FetchLongBinary(rs.m_Data));
}

INSTANTIATE_TEST_SUITE_P(Driver, RecordsetTest, testing::Values(testsupport::kTestDriver), testsupport::DriverParamName);

}  // namespace
