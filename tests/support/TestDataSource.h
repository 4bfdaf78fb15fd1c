// Data sources of a test's own on both drivers: a new SQLite file, or a new schema on the
// PostgreSQL server that scripts/pg-test-cluster started for the run.
#pragma once

#include "tests/support/TestSupport.h"

#include <optional>
#include <ostream>
#include <string>

namespace testsupport {

enum class Driver { sqlite, postgres };
const char* DriverName(Driver driver);
// How test names and messages show a driver.
inline void PrintTo(Driver driver, std::ostream* os) { *os << DriverName(driver); }

// The driver a database test program runs against: each program is built once per driver, so
// that the ctest labels sqlite and postgres tell them apart.
extern const Driver kTestDriver;

// A PostgreSQL server as pg-test-cluster's export lines describe it.
struct PgServer {
    std::string host, port, database, user, passFile, driver;
    // The run's server (ZELMAR_PG_* variables), or nullopt when the run has none.
    static std::optional<PgServer> FromEnvironment();
    // A server of a test's own, from the "env" file that `pg-test-cluster start <dir>` leaves.
    static std::optional<PgServer> FromEnvFile(const std::string& path);
};

// Why a driver's tests cannot run here, or empty when they can.
std::string Unavailable(Driver driver);

// Runs scripts/pg-test-cluster with a command and a folder; true when it succeeded.
bool PgTestCluster(const std::string& command, const std::string& dir);

class TestDataSource {
public:
    // A data source `name` in `env` over new, empty storage; with the BITMAPS table of the schema
    // script unless withSchema is false.
    TestDataSource(OdbcEnvironment& env, Driver driver, const std::string& name = "BitmapDB", bool withSchema = true);
    // A PostgreSQL data source on `server` instead of the run's.
    TestDataSource(OdbcEnvironment& env, const PgServer& server, const std::string& name = "BitmapDB", bool withSchema = true);
    ~TestDataSource();
    TestDataSource(const TestDataSource&) = delete;
    TestDataSource& operator=(const TestDataSource&) = delete;

    // Another data source over the same storage: read-only, or (SQLite) with another lock timeout.
    void AddReadOnlyDsn(const std::string& name) const;
    void AddDsnWithTimeout(const std::string& name, int timeoutMs) const;

    // Runs statements, or a query, on the storage through the driver manager (not our classes).
    void Execute(const std::string& sql) const { m_env.Execute(m_name, sql); }
    std::vector<std::vector<std::string>> Query(const std::string& sql) const { return m_env.Query(m_name, sql); }

    Driver GetDriver() const { return m_driver; }
    const std::string& Name() const { return m_name; }
    std::string ConnectString() const { return "ODBC;DSN=" + m_name + ";"; }
    // The SQLite file, for tests that open it themselves.
    const std::string& File() const { return m_file; }

private:
    std::string Body(const std::string& connSettings) const;

    OdbcEnvironment& m_env;
    Driver m_driver;
    std::string m_name;
    std::string m_file;      // SQLite
    std::string m_schema;    // PostgreSQL
    std::optional<PgServer> m_server;
};

}  // namespace testsupport
