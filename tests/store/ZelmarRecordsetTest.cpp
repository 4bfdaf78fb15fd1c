// zelmarRecordset over table BITMAPS on both drivers, used the way the program's callers use it:
// on the stack over the document's connection, the filter written in place, opened as a
// snapshot, moved to the first row, the flags tested, then read or written, closed.
#include "platform/kernel/Kernel.h"
#include "store/ZelmarRecordset.h"
#include "tests/support/DriverTest.h"

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using testsupport::Driver;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char kStorePattern[] = "ID= %d";
constexpr const char kLoadPattern[] = "ID=%d";

// The filter as the callers write it: printed into the string's own buffer, the length taken
// from the terminating zero.
void SetFilter(zelmarRecordset& rs, const char* pattern, int nID)
{
    const CString strPattern = pattern;
    std::snprintf(rs.m_strFilter.GetBuffer(255), 256, strPattern, nID);
    rs.m_strFilter.ReleaseBuffer();
}

void SetPicture(zelmarRecordset& rs, const std::string& bytes)
{
    if (rs.m_Bmp.m_hData != nullptr) GlobalFree(rs.m_Bmp.m_hData);
    rs.m_Bmp.m_hData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes.size()));
    std::memcpy(GlobalLock(rs.m_Bmp.m_hData), bytes.data(), bytes.size());
    GlobalUnlock(rs.m_Bmp.m_hData);
    rs.m_Bmp.m_dwDataLength = static_cast<DWORD>(bytes.size());
    rs.SetFieldDirty(&rs.m_Bmp);
    rs.SetFieldNull(&rs.m_Bmp, FALSE);
}

// A picture whose bytes all differ from their neighbours', so that a piece out of place shows.
std::string Picture(std::size_t size, unsigned seed = 1)
{
    std::string bytes(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (char& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<char>(x >> 24);
    }
    return bytes;
}

struct Loaded {
    bool found = false;
    CString descr;
    std::string picture;  // "<none>" when the row has none
};

class ZelmarRecordsetTest : public testsupport::DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(m_db.Open(nullptr, FALSE, FALSE, "ODBC;DSN=BitmapDB;"));
    }

    // Adds the row of nID or replaces the first one found, as storing an item does.
    void Store(int nID, const char* descr, const std::optional<std::string>& picture)
    {
        zelmarRecordset rs(&m_db);
        SetFilter(rs, kStorePattern, nID);
        rs.Open(CRecordset::snapshot, nullptr, CRecordset::none);
        rs.MoveFirst();
        if (rs.IsBOF() || rs.IsEOF()) {
            rs.AddNew();
            rs.m_ID = static_cast<short>(nID);
        } else {
            rs.Edit();
        }
        rs.m_Descr = descr;
        if (picture) SetPicture(rs, *picture);
        rs.Update();
        rs.Close();
    }

    Loaded Load(int nID, const char* pattern = kLoadPattern)
    {
        Loaded loaded;
        zelmarRecordset rs(&m_db);
        SetFilter(rs, pattern, nID);
        rs.Open(CRecordset::snapshot, nullptr, CRecordset::none);
        rs.MoveFirst();
        if (!rs.IsBOF() && !rs.IsEOF()) {
            loaded.found = true;
            loaded.descr = rs.m_Descr;
            loaded.picture = rs.FetchLongBinary(rs.m_Bmp) ? std::string(static_cast<const char*>(GlobalLock(rs.m_Bmp.m_hData)), rs.m_Bmp.m_dwDataLength)
                                                         : "<none>";
            if (rs.m_Bmp.m_hData != nullptr) GlobalUnlock(rs.m_Bmp.m_hData);
        }
        rs.Close();
        return loaded;
    }

    // Every row as the listing walks them: identifier and description.
    Rows Walk()
    {
        Rows rows;
        zelmarRecordset rs(&m_db);
        rs.Open(CRecordset::snapshot, nullptr, CRecordset::none);
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) rows.push_back({std::to_string(rs.m_ID), rs.m_Descr.str()});
        rs.Close();
        return rows;
    }

    std::string Blob() const { return IsSqlite() ? "BLOB" : "BYTEA"; }

    CDatabase m_db;
};

TEST_P(ZelmarRecordsetTest, NothingSelectedSetsBothFlagsWithoutException)
{
    const struct {
        const char* what;
        bool rows;
        const char* filter;
    } cases[] = {
        {"empty table", false, ""},
        {"empty table, a filter", false, "ID=1"},
        {"a filter that selects nothing", true, "ID=999"},
        {"the store filter, nothing selected", true, "ID= 999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Source().Execute("DELETE FROM BITMAPS");
        if (c.rows) Source().Execute("INSERT INTO BITMAPS (ID, Descr) VALUES (1, 'one'), (2, 'two')");
        zelmarRecordset rs(&m_db);
        rs.m_strFilter = c.filter;
        EXPECT_TRUE(rs.Open(CRecordset::snapshot, nullptr, CRecordset::none));
        rs.MoveFirst();
        EXPECT_TRUE(rs.IsBOF());
        EXPECT_TRUE(rs.IsEOF());
        EXPECT_FALSE(rs.FetchLongBinary(rs.m_Bmp));
        rs.Close();
    }
}

// The table's own column order, and a column the program does not know, change nothing: the
// recordset reads and writes exactly ID, Descr and Bmp, and the rows come in the table's order.
TEST_P(ZelmarRecordsetTest, ReadsAndWritesExactlyItsThreeColumnsUnsorted)
{
    Source().Execute("DROP TABLE BITMAPS");
    Source().Execute("CREATE TABLE BITMAPS (Extra INTEGER DEFAULT 7, Bmp " + Blob() + ", Descr VARCHAR(255), ID INTEGER)");
    Store(5, "five", Picture(10, 5));
    Store(3, "three", Picture(10, 3));
    Store(9, "nine", Picture(10, 9));
    EXPECT_EQ(Walk(), (Rows{{"5", "five"}, {"3", "three"}, {"9", "nine"}}));
    EXPECT_EQ(Load(3).picture, Picture(10, 3));
    EXPECT_EQ(Source().Query("SELECT DISTINCT Extra FROM BITMAPS"), (Rows{{"7"}}));
}

TEST_P(ZelmarRecordsetTest, BothFiltersSelectTheSameRow)
{
    const int ids[] = {7, -5, 0, 32767, -32768};
    for (const int id : {70, 17, -50, 1, 327}) Store(id, ("other " + std::to_string(id)).c_str(), std::nullopt);
    for (const int id : ids) Store(id, ("row " + std::to_string(id)).c_str(), Picture(46, static_cast<unsigned>(id + 40000)));
    for (const int id : ids) {
        SCOPED_TRACE(id);
        zelmarRecordset store(&m_db), load(&m_db);
        SetFilter(store, kStorePattern, id);
        SetFilter(load, kLoadPattern, id);
        EXPECT_EQ(store.m_strFilter, ("ID= " + std::to_string(id)).c_str());
        EXPECT_EQ(load.m_strFilter, ("ID=" + std::to_string(id)).c_str());
        const Loaded a = Load(id, kStorePattern), b = Load(id, kLoadPattern);
        EXPECT_TRUE(a.found);
        EXPECT_EQ(a.descr, ("row " + std::to_string(id)).c_str());
        EXPECT_EQ(b.descr, a.descr);
        EXPECT_EQ(b.picture, Picture(46, static_cast<unsigned>(id + 40000)));
    }
    EXPECT_EQ(Walk().size(), 10u);
}

// Edit changes the first row that the query returns and none of its duplicates, though all
// three carry the same identifier and picture.
TEST_P(ZelmarRecordsetTest, EditChangesOnlyTheFirstOfDuplicateRows)
{
    for (const char* descr : {"a", "b", "c"}) Source().Execute(std::string("INSERT INTO BITMAPS (ID, Descr) VALUES (4, '") + descr + "')");
    EXPECT_EQ(Load(4).descr, "a");
    Store(4, "changed", Picture(1000));
    EXPECT_EQ(Source().Query("SELECT Descr, Bmp IS NULL FROM BITMAPS ORDER BY Descr"),
              (Rows{{"b", "1"}, {"c", "1"}, {"changed", "0"}}));
    zelmarRecordset rs(&m_db);
    rs.m_strFilter = "Descr = 'changed'";
    rs.Open();
    ASSERT_TRUE(rs.FetchLongBinary(rs.m_Bmp));
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(rs.m_Bmp.m_hData)), rs.m_Bmp.m_dwDataLength), Picture(1000));
    GlobalUnlock(rs.m_Bmp.m_hData);
}

// A trigger refuses every update that names ID: editing description and picture passes it, so
// the identifier column is not rewritten. A new row gets the table's defaults for what was not
// assigned.
TEST_P(ZelmarRecordsetTest, AddAndEditWriteOnlyTheAssignedFields)
{
    Source().Execute("DROP TABLE BITMAPS");
    Source().Execute("CREATE TABLE BITMAPS (ID INTEGER, Descr VARCHAR(255) DEFAULT 'unnamed', Bmp " + Blob() + ")");
    if (IsSqlite()) {
        Source().Execute("CREATE TRIGGER keep_id BEFORE UPDATE OF ID ON BITMAPS BEGIN SELECT RAISE(ABORT, 'ID is not to be rewritten'); END");
    } else {
        Source().Execute("CREATE FUNCTION refuse_id() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$BEGIN RAISE EXCEPTION 'ID is not to be rewritten'; END$$");
        Source().Execute("CREATE TRIGGER keep_id BEFORE UPDATE OF ID ON BITMAPS FOR EACH ROW EXECUTE FUNCTION refuse_id()");
    }

    {
        zelmarRecordset rs(&m_db);
        rs.Open();
        rs.AddNew();
        rs.m_ID = 12;
        EXPECT_TRUE(rs.Update());
    }
    EXPECT_EQ(Source().Query("SELECT ID, Descr, Bmp IS NULL FROM BITMAPS"),
              (Rows{{"12", "unnamed", "1"}}));

    Store(12, "named", Picture(300));
    EXPECT_EQ(Load(12).descr, "named");
    EXPECT_EQ(Load(12).picture, Picture(300));

    // The trigger is real: an edit that does assign the identifier is refused with its text.
    zelmarRecordset rs(&m_db);
    rs.Open();
    rs.Edit();
    rs.m_ID = 13;
    try {
        rs.Update();
        FAIL() << "the identifier was rewritten";
    } catch (const CDBException& e) {
        EXPECT_NE(e.m_strError.Find("ID is not to be rewritten"), -1) << e.m_strError;
    }
    EXPECT_EQ(Walk(), (Rows{{"12", "named"}}));
}

TEST_P(ZelmarRecordsetTest, PicturesRoundTripByteExact)
{
    // 64 KB is where the first read of a long value ends.
    const std::size_t sizes[] = {0, 46, 65535, 65536, 65537, 1 << 20, 64u << 20};
    int id = 1;
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string picture = Picture(size, static_cast<unsigned>(size));
        Store(id, "picture", picture);
        const Loaded loaded = Load(id);
        EXPECT_EQ(loaded.picture.size(), size);
        EXPECT_TRUE(loaded.picture == picture);
        const char* length = IsSqlite() ? "SELECT length(Bmp) FROM BITMAPS WHERE ID = " : "SELECT octet_length(Bmp) FROM BITMAPS WHERE ID = ";
        EXPECT_EQ(Source().Query(length + std::to_string(id)), (Rows{{std::to_string(size)}}));
        ++id;
    }
    // Replacing a picture with a smaller one leaves nothing of the old.
    Store(id - 2, "smaller", Picture(46, 9));
    EXPECT_EQ(Load(id - 2).picture, Picture(46, 9));
}

TEST_P(ZelmarRecordsetTest, DescriptionsRoundTripAsTheyAre)
{
    const std::string texts[] = {
        "it's \"quoted\"; -- not SQL",
        std::string(255, 'x'),
        "Grüße, 日本語, ✓",
        [] {
            std::string s;
            for (int i = 0; i < 255; ++i) s += "é";
            return s;
        }(),
        "",
    };
    int id = 1;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Store(id, "first", std::nullopt);
        Store(id, text.c_str(), std::nullopt);  // the edit path
        Store(id + 100, text.c_str(), std::nullopt);  // the add path
        EXPECT_EQ(Load(id).descr.str(), text);
        EXPECT_EQ(Load(id + 100).descr.str(), text);
        // A new row's empty description is not assigned, so it stays NULL; it reads as empty.
        const Rows raw = Source().Query("SELECT Descr FROM BITMAPS WHERE ID = " + std::to_string(id));
        EXPECT_EQ(raw, (Rows{{text}}));
        ++id;
    }
}

// A free port on 127.0.0.1 that nothing listens on.
std::string DeadPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return std::to_string(ntohs(a.sin_port));
}

// Another program's write in progress on the SQLite file: a transaction left open.
class Writer {
public:
    explicit Writer(const std::string& dsn)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        const std::string connect = "DSN=" + dsn + ";";
        SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connect.c_str())), SQL_NTS, nullptr, 0, nullptr,
                         SQL_DRIVER_NOPROMPT);
        SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt);
        m_ok = SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>("INSERT INTO BITMAPS (ID) VALUES (99)")), SQL_NTS));
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
    ~Writer()
    {
        SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    bool Ok() const { return m_ok; }

private:
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_ok = false;
};

// Each failure reaches the caller as a CDBException with the driver's own texts.
TEST_P(ZelmarRecordsetTest, DataSourceFailuresRaiseWithTheDriversTexts)
{
    Store(1, "one", Picture(46));
    const struct {
        const char* what;
        std::function<void()> failing;
        const char* sqliteText;  // null: the case does not arise on the driver
        const char* postgresText;
    } cases[] = {
        {"read-only database",
         [&] {
             Source().AddReadOnlyDsn("ReadOnly");
             CDatabase db;
             db.Open(nullptr, FALSE, FALSE, "ODBC;DSN=ReadOnly;");
             zelmarRecordset rs(&db);
             rs.Open();
             EXPECT_STREQ(rs.m_Descr, "one");
             rs.Edit();
             rs.m_Descr = "two";
             rs.Update();
         },
         "readonly database", "read-only transaction"},
        {"locked database",
         [&] {
             Source().AddDsnWithTimeout("Quick", 100);
             Writer other(Source().Name());
             ASSERT_TRUE(other.Ok());
             CDatabase db;
             db.Open(nullptr, FALSE, FALSE, "ODBC;DSN=Quick;");
             zelmarRecordset rs(&db);
             rs.Open();
             rs.Edit();
             rs.m_Descr = "two";
             rs.Update();
         },
         "database is locked", nullptr},
        {"stopped server",
         [&] {
             Env().AddDsn("Stopped", "Driver=" + testsupport::PgServer::FromEnvironment()->driver +
                                         "\nServername=127.0.0.1\nPort=" + DeadPort() + "\nDatabase=x\nUsername=x\n");
             CDatabase db;
             db.Open(nullptr, FALSE, FALSE, "ODBC;DSN=Stopped;");
         },
         nullptr, "onnection refused"},
        {"missing table",
         [&] {
             Source().Execute("DROP TABLE BITMAPS");
             zelmarRecordset rs(&m_db);
             rs.Open();
         },
         "no such table", "does not exist"},
    };
    for (const auto& c : cases) {
        const char* text = IsSqlite() ? c.sqliteText : c.postgresText;
        if (text == nullptr) continue;
        SCOPED_TRACE(c.what);
        try {
            c.failing();
            ADD_FAILURE() << "no exception";
        } catch (const CDBException& e) {
            EXPECT_NE(e.m_strError.Find(text), -1) << e.m_strError;
            EXPECT_NE(e.m_strStateNativeOrigin.Find("State:"), -1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Driver, ZelmarRecordsetTest, testing::Values(testsupport::kTestDriver), testsupport::DriverParamName);

}  // namespace
