#include "tests/support/TestDataSource.h"

#include <atomic>
#include <dlfcn.h>
#include <set>
#include <stdexcept>
#include <cstdlib>
#include <fstream>
#include <map>
#include <unistd.h>

namespace testsupport {

// A member of OdbcEnvironment that lives with the data sources that need it.
void OdbcEnvironment::AddDsn(const std::string& name, const std::string& body)
{
    RemoveDsn(name);
    m_dsns.emplace_back(name, body);
    WriteOdbcIni();
}

// psqlODBC 13.02 leaks a result object each time it finds its connection lost or cannot connect;
// it is the driver's, not ours. The driver manager's own handles are still watched.
extern "C" const char* __lsan_default_suppressions() { return "leak:psqlodbcw.so\n"; }

const char* DriverName(Driver driver) { return driver == Driver::sqlite ? "SQLite" : "PostgreSQL"; }

namespace {

// The driver manager unloads a driver with its last connection, and the SQLite driver loads and
// unloads the installer library (which caches odbc.ini) for each; LeakSanitizer then finds the
// memory that only their own data still pointed to and calls it leaked. Libraries loaded here
// once, never to be unloaded, keep that memory visible.
void KeepLoaded(const std::string& driver)
{
    static std::set<std::string> loaded;
    for (const std::string& library : {driver, std::string("libodbcinst.so.2")})
        if (loaded.insert(library).second) dlopen(library.c_str(), RTLD_NOW | RTLD_NODELETE);
}

std::optional<PgServer> FromValues(const std::map<std::string, std::string>& v)
{
    auto get = [&](const char* key) {
        const auto it = v.find(key);
        return it == v.end() ? std::string() : it->second;
    };
    PgServer server{get("ZELMAR_PG_HOST"), get("ZELMAR_PG_PORT"),     get("ZELMAR_PG_DATABASE"),
                    get("ZELMAR_PG_USER"), get("ZELMAR_PG_PASSFILE"), get("ZELMAR_PG_DRIVER")};
    if (server.host.empty() || server.port.empty() || server.database.empty() || server.user.empty()) return std::nullopt;
    if (server.driver.empty()) server.driver = "psqlodbcw.so";
    return server;
}

}  // namespace

std::optional<PgServer> PgServer::FromEnvironment()
{
    std::map<std::string, std::string> values;
    for (const char* key : {"ZELMAR_PG_HOST", "ZELMAR_PG_PORT", "ZELMAR_PG_DATABASE", "ZELMAR_PG_USER", "ZELMAR_PG_PASSFILE",
                            "ZELMAR_PG_DRIVER"})
        if (const char* value = std::getenv(key)) values[key] = value;
    return FromValues(values);
}

std::optional<PgServer> PgServer::FromEnvFile(const std::string& path)
{
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("export ", 0) == 0) line.erase(0, 7);
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return FromValues(values);
}

std::string Unavailable(Driver driver)
{
    if (driver == Driver::postgres && !PgServer::FromEnvironment())
        return "no PostgreSQL test server: scripts/test starts one with scripts/pg-test-cluster and exports ZELMAR_PG_*";
    return {};
}

bool PgTestCluster(const std::string& command, const std::string& dir)
{
    const char* src = std::getenv("ZELMAR_SOURCE_DIR");
    const std::string script = std::string(src != nullptr ? src : ".") + "/scripts/pg-test-cluster";
    const std::string line = "'" + script + "' " + command + " '" + dir + "' > '" + dir + "/.out' 2>&1";
    return std::system(line.c_str()) == 0;
}

TestDataSource::TestDataSource(OdbcEnvironment& env, Driver driver, const std::string& name, bool withSchema)
    : m_env(env), m_driver(driver), m_name(name)
{
    if (driver == Driver::sqlite) {
        KeepLoaded(SqliteDriverPath());
        m_file = MakeTempDir("sqlite") + "/bitmaps.db";
        env.AddSqliteDsn(name, m_file, withSchema);
        return;
    }
    m_server = PgServer::FromEnvironment();
    if (!m_server) throw std::runtime_error(Unavailable(driver));
    KeepLoaded(m_server->driver);
    static std::atomic<int> counter{0};
    m_schema = "t" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    setenv("PGPASSFILE", m_server->passFile.c_str(), 1);
    env.AddDsn(name, Body(""));
    Execute("CREATE SCHEMA " + m_schema);
    if (withSchema) Execute(SchemaScript("postgresql"));
}

TestDataSource::TestDataSource(OdbcEnvironment& env, const PgServer& server, const std::string& name, bool withSchema)
    : m_env(env), m_driver(Driver::postgres), m_name(name), m_schema("public"), m_server(server)
{
    KeepLoaded(server.driver);
    setenv("PGPASSFILE", server.passFile.c_str(), 1);
    env.AddDsn(name, Body(""));
    if (withSchema) Execute(SchemaScript("postgresql"));
}

TestDataSource::~TestDataSource()
{
    // The run's server is shared: each test takes its schema (and its pictures) away again.
    if (m_driver == Driver::postgres && m_schema != "public") {
        try {
            Execute("DROP SCHEMA " + m_schema + " CASCADE");
        } catch (const std::exception&) {
        }
    }
}

std::string TestDataSource::Body(const std::string& connSettings) const
{
    const PgServer& s = *m_server;
    // The password comes from the password file (PGPASSFILE), never from the data source.
    return "Driver=" + s.driver + "\nServername=" + s.host + "\nPort=" + s.port + "\nDatabase=" + s.database + "\nUsername=" + s.user +
           "\nByteaAsLongVarBinary=1\nConnSettings=SET search_path TO " + m_schema + connSettings + "\n";
}

void TestDataSource::AddReadOnlyDsn(const std::string& name) const
{
    if (m_driver == Driver::sqlite) {
        m_env.AddSqliteDsn(name, "file:" + m_file + "?mode=ro", false);
    } else {
        // As a server in recovery, or a database set read-only, refuses every write.
        m_env.AddDsn(name, Body(";SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
    }
}

void TestDataSource::AddDsnWithTimeout(const std::string& name, int timeoutMs) const
{
    if (m_driver == Driver::sqlite) m_env.AddSqliteDsn(name, m_file, false, timeoutMs);
    else m_env.AddDsn(name, Body(""));
}

}  // namespace testsupport
