// A connection the server dropped is made again once, and the statement that had changed nothing
// runs again; everything else is raised as before.
#include "database/Odbc.h"
#include "tests/database/Items.h"

#include <functional>

namespace {

using testsupport::Driver;

class ReconnectTest : public ItemsTest {
protected:
    // The base class creates the table and opens m_db, so it goes first. If it skipped the test
    // there is nothing to insert into. The row's Data column stays NULL.
    void SetUp() override
    {
        ItemsTest::SetUp();
        if (IsSkipped()) return;
        Source().Execute("INSERT INTO ITEMS (N, Name) VALUES (1, 'one')");
    }
    // Clears the injector even when a failed assertion ended the test early.
    void TearDown() override { odbc::SetFaultInjector(nullptr); }

    // Fails the named call `times` times with `state`, from the call's next use on.
    void Fail(const char* call, const char* state, int times)
    {
        // The counter lives inside the injector, which is why the lambda is mutable. The two names
        // are kept as bare pointers and must outlive it, as string literals do. With times = 2,
        // the first two matching calls fail and the third goes through.
        odbc::SetFaultInjector([call, state, left = times](const char* name) mutable -> std::optional<odbc::Fault> {
            if (std::string_view(name) != call || left == 0) return std::nullopt;
            --left;
            return odbc::Fault{SQL_ERROR, state};
        });
    }

    std::string Name() { return Source().Query("SELECT Name FROM ITEMS")[0][0]; }
};

TEST_P(ReconnectTest, OnlyALostConnectionBeforeTheCommitIsRetriedOnce)
{
    const struct {
        const char* what;
        const char* call;
        const char* state;
        int times;
        bool succeeds;
        int reconnects;
        const char* name;  // the row's name afterwards
    } cases[] = {
        {"lost once while executing", "SQLExecute", "08S01", 1, true, 1, "two"},
        {"server shut down once", "SQLExecute", "57P01", 1, true, 1, "two"},
        {"lost again after the reconnect", "SQLExecute", "08S01", 2, false, 1, "one"},
        {"another failure", "SQLExecute", "HY000", 1, false, 0, "one"},
        {"lost at the commit: the write may have happened", "SQLEndTran", "08S01", 1, false, 0, "one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have left "two" in the row, so each case starts from "one" again.
        Source().Execute("UPDATE ITEMS SET Name = 'one'");
        CItems rs(&m_db);
        rs.Open();
        rs.Edit();
        rs.m_Name = "two";
        // Taken after Open and Edit, and before the fault is armed, so both the failures and the
        // counted reconnects belong to Update alone.
        const int connects = Env().ConnectCount();
        Fail(c.call, c.state, c.times);
        bool succeeded = true;
        try {
            rs.Update();
        } catch (const CDBException& e) {
            succeeded = false;
            EXPECT_EQ(e.m_strSqlState, c.state);
        }
        odbc::SetFaultInjector(nullptr);
        // With two losses, the first SQLExecute fails, one reconnect follows, the repeated
        // SQLExecute fails as well and its error is raised: no success, 1 reconnect, name still
        // "one".
        EXPECT_EQ(succeeded, c.succeeds);
        EXPECT_EQ(Env().ConnectCount() - connects, c.reconnects);
        EXPECT_EQ(Name(), c.name);
        // The connection serves the next statement in every case.
        CItems next(&m_db);
        EXPECT_TRUE(next.Open());
    }
}

TEST_P(ReconnectTest, ReadIsRetriedOnANewConnection)
{
    // Armed before Open, so the recordset's first SQLExecute is the one that fails.
    Fail("SQLExecute", "08S01", 1);
    const int connects = Env().ConnectCount();
    CItems rs(&m_db);
    ASSERT_TRUE(rs.Open());
    EXPECT_STREQ(rs.m_Name, "one");
    EXPECT_EQ(Env().ConnectCount() - connects, 1);
}

// The backend serving our connection, as PostgreSQL numbers it.
std::string BackendPid(CDatabase& db)
{
    // Uses plain ODBC calls on the connection's own handle, because the answer must describe
    // exactly that session. The buffer starts zeroed, so a failed query yields an empty string.
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, db.m_hdbc, &stmt);
    SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT pg_backend_pid()")), SQL_NTS);
    char pid[32] = {};
    SQLLEN length = 0;
    SQLFetch(stmt);
    SQLGetData(stmt, 1, SQL_C_CHAR, pid, sizeof pid, &length);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return pid;
}

TEST_P(ReconnectTest, ConnectionTheServerEndedRecovers)
{
    if (IsSqlite()) GTEST_SKIP() << "only a server ends connections";
    const struct {
        const char* what;
        std::function<void(CDatabase&)> operation;
    } cases[] = {
        {"read", [](CDatabase& db) { CItems rs(&db); rs.Open(); EXPECT_STREQ(rs.m_Name, "one"); }},
        {"write", [](CDatabase& db) {
             CItems rs(&db);
             rs.Open();
             rs.Edit();
             rs.m_Name = "one";
             Assign(rs, rs.m_Data, "bytes");
             EXPECT_TRUE(rs.Update());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The process number is asked for in every round, since the previous round's recovery left
        // m_db with a new backend.
        Source().Execute("SELECT pg_terminate_backend(" + BackendPid(m_db) + ")");
        const int connects = Env().ConnectCount();
        c.operation(m_db);
        // In the write case the reconnect already happens in Open, and Update then runs on the new
        // connection, so one is expected there too.
        EXPECT_EQ(Env().ConnectCount() - connects, 1);
    }
    // Still one row, and "bytes" is 5 long: the write reached the existing row and was not added
    // as another.
    EXPECT_EQ(Source().Query("SELECT count(*), max(length(Data)) FROM ITEMS"), (std::vector<std::vector<std::string>>{{"1", "5"}}));
}

// A server of the test's own, stopped and started under an open connection.
TEST_P(ReconnectTest, ServerStoppedFailsWithTheDriversTextAndRestartRecovers)
{
    if (IsSqlite()) GTEST_SKIP() << "SQLite has no server";
    const std::string dir = testsupport::MakeTempDir("pg-own");
    ASSERT_TRUE(testsupport::PgTestCluster("start", dir)) << testsupport::ReadFile(dir + "/.out");
    // Stops the server even when an assertion leaves the test early. Locals are destroyed in
    // reverse order, so the connections declared after it are gone before the server is stopped.
    struct Stop {
        std::string dir;
        ~Stop() { testsupport::PgTestCluster("stop", dir); }
    } stop{dir};
    const auto server = testsupport::PgServer::FromEnvFile(dir + "/env");
    ASSERT_TRUE(server);
    testsupport::TestDataSource own(Env(), *server, "Own", false);
    own.Execute(ItemsSchema(Driver::postgres));
    own.Execute("INSERT INTO ITEMS (N, Name) VALUES (5, 'five')");
    CDatabase db;
    ASSERT_TRUE(db.Open(nullptr, FALSE, FALSE, own.ConnectString().c_str()));

    // The restart ends the session behind db without db being told; the next Open has to discover
    // this and connect again.
    ASSERT_TRUE(testsupport::PgTestCluster("restart", dir));
    {
        CItems rs(&db);
        ASSERT_TRUE(rs.Open());
        EXPECT_EQ(rs.m_N, 5);
    }

    ASSERT_TRUE(testsupport::PgTestCluster("down", dir));
    try {
        CItems rs(&db);
        rs.Open();
        FAIL() << "opened";
    } catch (const CDBException& e) {
        // The server's farewell, then the driver's failed attempt to connect again.
        EXPECT_NE(e.m_strError.Find("terminating connection"), -1) << e.m_strError;
        // The first letter is left out so that both "Connection" and "connection" match.
        EXPECT_NE(e.m_strError.Find("onnection refused"), -1) << e.m_strError;
        EXPECT_NE(e.m_strStateNativeOrigin.Find("State:08001"), -1) << e.m_strStateNativeOrigin;
    }
    // A failed reconnect leaves the object open, which lets the same db recover below without
    // another call to its Open.
    EXPECT_TRUE(db.IsOpen());

    ASSERT_TRUE(testsupport::PgTestCluster("up", dir));
    CItems rs(&db);
    ASSERT_TRUE(rs.Open());
    rs.Edit();
    rs.m_Name = "back";
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(own.Query("SELECT Name FROM ITEMS"), (std::vector<std::vector<std::string>>{{"back"}}));
}

// The suite runs for the one driver given here; the tests that need a server skip themselves when
// it is SQLite.
INSTANTIATE_TEST_SUITE_P(Driver, ReconnectTest, testing::Values(testsupport::kTestDriver), testsupport::DriverParamName);

}  // namespace
