// The fixture of the database tests: one suite, run against the driver the program was built for,
// with a private ODBC configuration and a data source "BitmapDB" of the test's own.
#pragma once

#include "tests/support/TestDataSource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class DriverTest : public testing::TestWithParam<Driver> {
protected:
    void SetUp() override
    {
        if (const std::string why = Unavailable(GetParam()); !why.empty()) GTEST_SKIP() << why;
        m_env.emplace(MakeTempDir("db"), UseTrace());
        m_source.emplace(*m_env, GetParam(), "BitmapDB", WithSchema());
    }

    // A fixture that counts connections through the driver manager's trace says so.
    virtual bool UseTrace() const { return false; }
    virtual bool WithSchema() const { return true; }

    // The statements the driver manager was given so far, from its trace.
    std::vector<std::string> Statements()
    {
        std::vector<std::string> statements;
        const std::string trace = Env().Trace();
        for (std::size_t pos = trace.find("SQL = ["); pos != std::string::npos; pos = trace.find("SQL = [", pos + 1)) {
            const std::size_t end = trace.find("][length", pos);
            statements.push_back(trace.substr(pos + 7, end == std::string::npos ? std::string::npos : end - pos - 7));
        }
        return statements;
    }

    bool IsSqlite() const { return GetParam() == Driver::sqlite; }
    OdbcEnvironment& Env() { return *m_env; }
    TestDataSource& Source() { return *m_source; }

private:
    std::optional<OdbcEnvironment> m_env;
    std::optional<TestDataSource> m_source;
};

inline std::string DriverParamName(const testing::TestParamInfo<Driver>& info) { return DriverName(info.param); }

}  // namespace testsupport
