// Helpers shared by the tests: private folders, private ODBC configuration, raw SQL.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A new, empty folder for this test process, under the build's test folder.
std::string MakeTempDir(const std::string& tag);
void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// A private ODBC configuration: the process's driver list and data sources live in `dir`, so
// nothing touches the user's own. Drivers are named by library path, and a trace file can count
// what the driver manager was asked to do.
class OdbcEnvironment {
public:
    explicit OdbcEnvironment(const std::string& dir, bool trace = false);
    ~OdbcEnvironment();
    OdbcEnvironment(const OdbcEnvironment&) = delete;
    OdbcEnvironment& operator=(const OdbcEnvironment&) = delete;

    // Adds (or replaces) a SQLite data source over the file `database`; with a schema, the file
    // gets the BITMAPS table first.
    void AddSqliteDsn(const std::string& name, const std::string& database, bool withSchema = true, int timeoutMs = 2000);
    void RemoveDsn(const std::string& name);
    // Adds (or replaces) a data source with the given odbc.ini lines ("Driver=...\n...").
    void AddDsn(const std::string& name, const std::string& body);
    // Runs statements through the driver manager on a data source; throws std::runtime_error.
    void Execute(const std::string& dsn, const std::string& sql) const;
    // Rows of a query as text (NULL as "<null>").
    std::vector<std::vector<std::string>> Query(const std::string& dsn, const std::string& sql) const;
    // How often the driver manager was asked to connect since the environment was made.
    int ConnectCount() const;

    const std::string& Dir() const { return m_dir; }
    // The driver manager's trace so far; throws when the environment does not trace or no trace
    // was written.
    std::string Trace() const;
    const std::string& OdbcIni() const { return m_odbcIni; }

private:
    void WriteOdbcIni() const;
    std::string m_dir;
    std::string m_odbcIni;
    std::string m_traceFile;
    std::vector<std::pair<std::string, std::string>> m_dsns;  // name, body
};

std::string SqliteDriverPath();
// The schema script for a database kind ("sqlite", "postgresql") from the source tree.
std::string SchemaScript(const std::string& kind);

}  // namespace testsupport
