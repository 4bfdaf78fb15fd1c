// The database classes' parts that need no data source.
#include "database/Database.h"
#include "database/LongBinary.h"
#include "database/Odbc.h"
#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

namespace {

// Builds an exception that carries the given state text, one "State:...,Native:...,Origin:..."
// line for each diagnostic record, so the classification can be tested without a driver.
CDBException WithStates(const char* states)
{
    CDBException e(static_cast<RETCODE>(SQL_ERROR), "text\n", states);
    return e;
}

// The states below are what the drivers report (psqlODBC after a server shutdown and on a dead
// connection, the driver manager on an unconnected handle, SQLite for everything).
TEST(ConnectionLost, IsTheClassOfSqlStateThatReconnects)
{
    const struct {
        const char* states;
        bool lost;
    } cases[] = {
        {"State:57P01,Native:35,Origin:[unixODBC][psqlODBC]\n", true},
        {"State:08S01,Native:35,Origin:\n", true},
        {"State:08003,Native:0,Origin:[unixODBC][Driver Manager]\n", true},
        {"State:08001,Native:101,Origin:\n", true},
        {"State:01000,Native:0,Origin:\nState:08S01,Native:35,Origin:\n", true},
        {"State:HY000,Native:5,Origin:[SQLite]\n", false},
        {"State:42P01,Native:7,Origin:\n", false},
        {"State:25006,Native:7,Origin:\n", false},
        {"State:57P02,Native:7,Origin:\n", false},
        {"", false},
    };
    // A lost connection need not be in the first record: the 01000 case counts because of the
    // 08S01 on its second line. 57P01 counts but its neighbour 57P02 does not, and an empty text
    // is no loss.
    for (const auto& c : cases) EXPECT_EQ(CDatabase::IsConnectionLost(WithStates(c.states)), c.lost) << c.states;
}

TEST(LongBinary, FreesItsBlock)
{
    // Counted relative to the blocks already allocated. The inner scope ends before the second
    // check, so it is the field's destructor that has to free the block.
    const std::size_t before = GlobalBlockCount();
    {
        CLongBinary field;
        field.m_hData = GlobalAlloc(GMEM_MOVEABLE, 100);
        field.m_dwDataLength = 100;
        EXPECT_EQ(GlobalBlockCount(), before + 1);
    }
    EXPECT_EQ(GlobalBlockCount(), before);
}

TEST(FaultSeam, InjectsAStateOrAPlainFailure)
{
    // The injector has three answers: a fault with a state, a bare return code, which is reported
    // as HY000, or nullopt, which lets the call go ahead.
    odbc::SetFaultInjector([](const char* call) -> std::optional<odbc::Fault> {
        if (std::string_view(call) == "A") return odbc::Fault{SQL_ERROR, "08S01"};
        if (std::string_view(call) == "B") return SQL_ERROR;
        return std::nullopt;
    });
    // The wrapped call itself always succeeds, so an exception here can come only from the
    // injector.
    auto state = [](const char* name) {
        try {
            odbc::Call(name, SQL_HANDLE_STMT, nullptr, [] { return SQLRETURN{SQL_SUCCESS}; });
            return CString("passed");
        } catch (const CDBException& e) {
            return e.m_strSqlState;
        }
    };
    EXPECT_EQ(state("A"), "08S01");
    EXPECT_EQ(state("B"), "HY000");
    EXPECT_EQ(state("C"), "passed");
    // The injector is shared by the whole process and would otherwise stay in force for later
    // tests.
    odbc::SetFaultInjector(nullptr);
}

}  // namespace
