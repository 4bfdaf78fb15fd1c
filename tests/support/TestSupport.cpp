/*
 * Gives tests private folders and a private ODBC configuration, and runs raw SQL through the
 * driver manager. Constructing an OdbcEnvironment writes odbcinst.ini and odbc.ini into its folder
 * and points the process's ODBC variables there, so it has to exist before the first connection.
 * Adding or removing a data source changes m_dsns and rewrites odbc.ini from that list. Execute
 * and Query each open a short-lived Connection by data source name, and ConnectCount reads
 * connection attempts back from the optional trace. The variables are process-wide, so a later
 * environment takes over from an earlier one.
 */
#include "tests/support/TestSupport.h"

#define _WINDOWS_
#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

std::string MakeTempDir(const std::string& tag)
{
    // Shared by all tags and atomic, so two calls in one process cannot get the same number, even
    // from different threads. The process id keeps parallel test programs apart: a first call with
    // the tag "db" in process 4210 gives db-4210-0.
    static std::atomic<int> counter{0};
    const char* base = std::getenv("ZELMAR_TEST_TMP");
    fs::path root = base != nullptr ? fs::path(base) : fs::temp_directory_path() / "zelmar-tests";
    fs::path dir = root / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so an earlier run may have left a folder of this name; its content
    // has to go for the new one to be empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// A missing or unreadable file gives an empty string, not an error, so a caller that must tell the
// two apart checks first, as Trace does.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool FileExists(const std::string& path) { return fs::exists(path); }

std::string SqliteDriverPath()
{
    for (const char* p : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
                          "/usr/lib/odbc/libsqlite3odbc.so"})
        if (fs::exists(p)) return p;
    // A bare library name leaves the search to the dynamic loader.
    return "libsqlite3odbc.so";
}

std::string SchemaScript(const std::string& kind)
{
    const char* src = std::getenv("ZELMAR_SOURCE_DIR");
    return ReadFile(std::string(src != nullptr ? src : ".") + "/db/" + kind + ".sql");
}

OdbcEnvironment::OdbcEnvironment(const std::string& dir, bool trace) : m_dir(dir), m_odbcIni(dir + "/odbc.ini")
{
    // The driver stays loaded once it was: its caches then do not look like leaks when the
    // sanitizers look at the end.
    std::string inst = "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" + SqliteDriverPath() + "\nDontDLClose=1\n";
    if (trace) {
        // unixODBC cuts the trace file's name at about 60 characters, so a test folder under a long
        // home would trace into a file of another name; a short private file in /tmp is always whole.
        std::string name = "/tmp/zelmar-trace-XXXXXX";
        // mkstemp creates the file and fills in the X's in place, so the name is final only after
        // this call.
        const int fd = mkstemp(name.data());
        if (fd < 0) throw std::runtime_error("cannot make a trace file in /tmp");
        // Only the name is needed from here on; the driver manager opens the file itself.
        close(fd);
        m_traceFile = name;
        inst = "[ODBC]\nTrace=Yes\nTraceFile=" + m_traceFile + "\n\n" + inst;
    }
    WriteFile(dir + "/odbcinst.ini", inst);
    // No data source is known yet, so this leaves an empty odbc.ini for ODBCINI to name.
    WriteOdbcIni();
    // ODBCSYSINI is the folder and ODBCINSTINI a file name inside it, while ODBCINI is a whole
    // path. The last argument replaces values that the user's session already set.
    setenv("ODBCSYSINI", dir.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", m_odbcIni.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
}

// The trace lies outside the test folder, so it is removed here. The environment variables stay
// set and keep naming this folder.
OdbcEnvironment::~OdbcEnvironment()
{
    if (!m_traceFile.empty()) fs::remove(m_traceFile);
}

std::string OdbcEnvironment::Trace() const
{
    // A count read from a trace that was never written would pass as "nothing happened".
    if (m_traceFile.empty() || !fs::exists(m_traceFile)) throw std::runtime_error("no driver manager trace at " + m_traceFile);
    return ReadFile(m_traceFile);
}

void OdbcEnvironment::WriteOdbcIni() const
{
    std::string ini;
    for (const auto& [name, body] : m_dsns) ini += "[" + name + "]\n" + body + "\n";
    // Written to a new file and renamed, so the driver manager never reads half a file. (It keeps
    // what it read for about 20 seconds: a data source added later in a test is not seen at once.)
    WriteFile(m_odbcIni + ".new", ini);
    fs::rename(m_odbcIni + ".new", m_odbcIni);
}

void OdbcEnvironment::AddSqliteDsn(const std::string& name, const std::string& database, bool withSchema, int timeoutMs)
{
    // Dropping the old entry first keeps each name once in the list, so odbc.ini never gets two
    // sections of one name from here.
    RemoveDsn(name);
    m_dsns.emplace_back(name, "Driver=SQLite3\nDatabase=" + database + "\nTimeout=" + std::to_string(timeoutMs) + "\n");
    // The file must be written before the schema runs, since Execute connects by the name it finds
    // there.
    WriteOdbcIni();
    if (withSchema) Execute(name, SchemaScript("sqlite"));
}

void OdbcEnvironment::RemoveDsn(const std::string& name)
{
    std::erase_if(m_dsns, [&](const auto& d) { return d.first == name; });
    WriteOdbcIni();
}

namespace {

// Owns the three ODBC handles for one connection: each is allocated from the one before, and they
// are freed in reverse order.
struct Connection {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;

    explicit Connection(const std::string& dsn)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        // ODBC wants the version set before a connection handle is allocated from the environment.
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        const std::string connect = "DSN=" + dsn + ";";
        if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connect.c_str())), SQL_NTS,
                                            nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)))
            Fail(SQL_HANDLE_DBC, dbc, "connect to " + dsn);
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    }
    ~Connection()
    {
        if (stmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        // A connection handle can be freed only once it is disconnected.
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Reports the first diagnostic record only. It has to run before another call on the same
    // handle, which would replace the diagnostics; the zeroed buffers make a missing record read
    // as empty text.
    [[noreturn]] static void Fail(SQLSMALLINT type, SQLHANDLE h, const std::string& what)
    {
        SQLCHAR state[6] = {}, text[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        SQLGetDiagRec(type, h, 1, state, &native, text, sizeof text, &len);
        throw std::runtime_error(what + ": " + reinterpret_cast<char*>(state) + " " + reinterpret_cast<char*>(text));
    }

    void Exec(const std::string& sql)
    {
        const SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
        // An UPDATE or DELETE that touches no row returns SQL_NO_DATA, which counts as success
        // here.
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) Fail(SQL_HANDLE_STMT, stmt, sql);
    }
};

// Cuts a script after each line that holds a ';', wherever in the line it stands, so statements
// that share a line are sent together.
std::vector<std::string> Statements(const std::string& script)
{
    std::vector<std::string> out;
    std::string current;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        // Comment lines are dropped before the search for ';', so one inside them cannot cut a
        // statement in two. Only a "--" at the very start of the line counts.
        if (line.rfind("--", 0) == 0) continue;
        current += line + "\n";
        if (line.find(';') != std::string::npos) {
            out.push_back(current);
            current.clear();
        }
    }
    // The last statement may lack its ';', but trailing blank lines are not sent as a statement.
    if (current.find_first_not_of(" \t\n") != std::string::npos) out.push_back(current);
    return out;
}

}  // namespace

void OdbcEnvironment::Execute(const std::string& dsn, const std::string& sql) const
{
    Connection c(dsn);
    for (const std::string& statement : Statements(sql)) {
        c.Exec(statement);
        // Closes a cursor the statement may have opened; the same handle could not run the next
        // one otherwise.
        SQLFreeStmt(c.stmt, SQL_CLOSE);
    }
}

std::vector<std::vector<std::string>> OdbcEnvironment::Query(const std::string& dsn, const std::string& sql) const
{
    Connection c(dsn);
    // The text goes out whole, without the splitting that Execute does.
    c.Exec(sql);
    SQLSMALLINT columns = 0;
    SQLNumResultCols(c.stmt, &columns);
    std::vector<std::vector<std::string>> rows;
    while (SQL_SUCCEEDED(SQLFetch(c.stmt))) {
        std::vector<std::string> row;
        for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(columns); ++i) {
            std::string value;
            char buffer[4096];
            SQLLEN length = 0;
            SQLRETURN rc;
            bool isNull = false;
            // SQLGetData hands out a long value in pieces, with SQL_SUCCESS on the last. 10000
            // characters arrive as 4095, 4095 and 1810.
            while ((rc = SQLGetData(c.stmt, i, SQL_C_CHAR, buffer, sizeof buffer, &length)) != SQL_NO_DATA && SQL_SUCCEEDED(rc)) {
                if (length == SQL_NULL_DATA) {
                    isNull = true;
                    break;
                }
                // The length tells what was left before this call, not what fits: 10000, 5905,
                // then 1810 in that example. A full buffer therefore holds 4095 characters and the
                // terminating zero, which must not be appended.
                const std::size_t got = length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(sizeof buffer) ? sizeof buffer - 1
                                                                                                                 : static_cast<std::size_t>(length);
                value.append(buffer, got);
                if (rc == SQL_SUCCESS) break;
            }
            row.push_back(isNull ? "<null>" : value);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Failed attempts count too, and so do the connections of Execute, Query and AddSqliteDsn with a
// schema, so a test compares counts taken before and after the step it watches.
int OdbcEnvironment::ConnectCount() const
{
    // Each call is a header line naming the source file, then "Entry:" (and later "Exit:").
    const std::string log = Trace();
    int count = 0;
    for (std::size_t pos = log.find("[SQLDriverConnect.c]"); pos != std::string::npos;
         pos = log.find("[SQLDriverConnect.c]", pos + 1)) {
        const std::size_t next = log.find('\n', pos);
        if (next != std::string::npos && log.compare(log.find_first_not_of(" \t", next + 1), 6, "Entry:") == 0) ++count;
    }
    return count;
}

}  // namespace testsupport
