// The database classes against the raw ODBC API, on each driver, in one run:
//   store and load a 48 MB picture: zelmarRecordset against the same statements made directly;
//   walk 1,000 rows of 1 MB pictures reading ID and Descr: zelmarRecordset against a plain
//   SELECT ID, Descr FROM BITMAPS; and the peak memory of a process that does only that walk.
// PostgreSQL runs when ZELMAR_PG_* describe a server (bench/database/run starts one).
#include "platform/kernel/Kernel.h"
#include "store/ZelmarRecordset.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// 50,331,648 bytes, which RawStore sends in 48 pieces of kChunk.
constexpr std::size_t kPictureBytes = 48u << 20;
constexpr int kWalkRows = 1000;
constexpr std::size_t kChunk = std::size_t{1} << 20;

struct Driver {
    std::string name;       // "SQLite", "PostgreSQL"
    std::string pictureDsn;  // one row, the 48 MB picture
    std::string walkDsn;     // 1,000 rows of 1 MB
    std::string key;         // the row identity our classes use
    // A WHERE condition with one parameter, to which the identity is bound as text; the cast in it
    // turns that text back into the driver's own type.
    std::string match;
    // Appended straight after match, so it begins with a space; empty for SQLite, whose update
    // returns no row.
    std::string returning;
};

// ---- the raw ODBC API, with nothing of ours in between ---------------------------------------

[[noreturn]] void Fail(SQLSMALLINT type, SQLHANDLE h, const std::string& what)
{
    SQLCHAR state[6] = {}, text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    // Reads the first diagnostic record only. If there is none, the zeroed arrays leave the state
    // and text empty in the message.
    SQLGetDiagRec(type, h, 1, state, &native, text, sizeof text, &len);
    throw std::runtime_error(what + ": " + reinterpret_cast<char*>(state) + " " + reinterpret_cast<char*>(text));
}

void Ok(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE h, const char* what)
{
    // Two codes besides success pass: SQL_NO_DATA, as from an update that touches no row, and
    // SQL_NEED_DATA, with which an execute asks for data still to be sent.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA && rc != SQL_NEED_DATA) Fail(type, h, what);
}

class Raw {
public:
    explicit Raw(const std::string& dsn)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        // ODBC wants the version declared on the environment before a connection handle is
        // allocated from it.
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        const std::string connect = "DSN=" + dsn + ";";
        // SQL_DRIVER_NOPROMPT makes an incomplete connection string fail instead of opening a
        // dialog. The const_cast is there because the ODBC signature takes a non-const pointer for
        // this input.
        Ok(SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connect.c_str())), SQL_NTS, nullptr, 0, nullptr,
                            SQL_DRIVER_NOPROMPT),
           SQL_HANDLE_DBC, m_dbc, "connect");
    }
    // On a connection that our classes opened, so that both sides run on the same one.
    explicit Raw(void* hdbc) : m_dbc(hdbc), m_owned(false) {}
    ~Raw()
    {
        // A borrowed connection belongs to the CDatabase that opened it, so nothing is released
        // here.
        if (!m_owned) return;
        // The order is fixed by ODBC: disconnect, then free the connection, then the environment
        // it was allocated from.
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    // A copy would disconnect and free the same handles a second time.
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    SQLHDBC Dbc() const { return m_dbc; }
    void Exec(const std::string& sql)
    {
        SQLHSTMT s = Stmt(sql);
        Ok(SQLExecute(s), SQL_HANDLE_STMT, s, sql.c_str());
        SQLFreeHandle(SQL_HANDLE_STMT, s);
    }
    // Returns a prepared statement that has not run yet, so the caller can bind parameters first.
    // The caller also frees the handle.
    SQLHSTMT Stmt(const std::string& sql)
    {
        SQLHSTMT s = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &s);
        Ok(SQLPrepare(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS), SQL_HANDLE_STMT, s, sql.c_str());
        return s;
    }
    std::string Text(SQLHSTMT s, SQLUSMALLINT column)
    {
        char buffer[1024];
        SQLLEN length = 0;
        Ok(SQLGetData(s, column, SQL_C_CHAR, buffer, sizeof buffer, &length), SQL_HANDLE_STMT, s, "SQLGetData");
        // SQL NULL becomes an empty string. For a cut-off value the driver reports the full
        // length, so it is capped at what the buffer holds beside its terminator: a length of
        // 2,000 gives the first 1,023 characters.
        return length == SQL_NULL_DATA ? std::string() : std::string(buffer, static_cast<std::size_t>(std::min<SQLLEN>(length, 1023)));
    }

private:
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_owned = true;
};

const std::string& Picture()
{
    // Built on the first call and then shared. The generator starts from a fixed seed and relies
    // on unsigned wrap-around, so each run stores the same bytes; the first is 1015568748 >> 24 =
    // 60.
    static const std::string picture = [] {
        std::string bytes(kPictureBytes, '\0');
        std::uint32_t x = 1;
        for (char& b : bytes) b = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
        return bytes;
    }();
    return picture;
}

// The row the filter selects, with its identity, ID and description, as our Open reads it; its
// identity.
std::string FindRow(Raw& raw, const Driver& d, const char* filter)
{
    // For SQLite and the store filter this gives SELECT rowid, ID, Descr FROM BITMAPS WHERE ID= 1.
    SQLHSTMT s = raw.Stmt("SELECT " + d.key + ", ID, Descr FROM BITMAPS WHERE " + filter);
    Ok(SQLExecute(s), SQL_HANDLE_STMT, s, "select");
    if (!SQL_SUCCEEDED(SQLFetch(s))) throw std::runtime_error("no row 1");
    std::string key = raw.Text(s, 1);
    // ID and description are read and dropped, so that this side pays for the same columns as the
    // recordset does.
    raw.Text(s, 2);
    raw.Text(s, 3);
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    return key;
}

// The row of ID 1 found by the store filter, then its picture replaced by its identity: what
// zelmarRecordset does for a store, statement for statement.
void RawStore(Raw& raw, const Driver& d)
{
    std::string key = FindRow(raw, d, "ID= 1");
    // With autocommit off, the update stays in a transaction until the SQLEndTran below, so the
    // commit is part of the measured work.
    SQLSetConnectAttr(raw.Dbc(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    SQLHSTMT s = raw.Stmt("UPDATE BITMAPS SET Descr = ?, Bmp = ? WHERE " + d.match + d.returning);
    std::string descr = "picture";
    SQLLEN descrLength = static_cast<SQLLEN>(descr.size());
    // The macro turns the size into a special negative length. It tells SQLExecute to return
    // SQL_NEED_DATA and take the bytes later through SQLPutData.
    SQLLEN bmpLength = SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(Picture().size()));
    SQLLEN keyLength = static_cast<SQLLEN>(key.size());
    // ODBC reads bound buffers and length variables at execution, not here, so descr, key and the
    // three lengths must stay alive and unchanged until then.
    SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 255, 0, descr.data(), descrLength, &descrLength);
    // The 2 cast to a pointer is no address but a token, which SQLParamData hands back to name the
    // parameter that wants data. With a single such parameter the loop need not look at it.
    SQLBindParameter(s, 2, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, Picture().size(), 0, reinterpret_cast<SQLPOINTER>(2), 0,
                     &bmpLength);
    SQLBindParameter(s, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, key.size(), 0, key.data(), keyLength, &keyLength);
    SQLRETURN rc = SQLExecute(s);
    // The first SQLParamData asks for the picture and the inner loop sends its 48 pieces. The
    // second finds nothing more wanted, completes the statement and returns its final code, which
    // ends the loop and is checked after it.
    while (rc == SQL_NEED_DATA) {
        SQLPOINTER token = nullptr;
        rc = SQLParamData(s, &token);
        if (rc == SQL_NEED_DATA)
            for (std::size_t sent = 0; sent < Picture().size(); sent += kChunk)
                SQLPutData(s, const_cast<char*>(Picture().data() + sent), static_cast<SQLLEN>(std::min(kChunk, Picture().size() - sent)));
    }
    Ok(rc, SQL_HANDLE_STMT, s, "update");
    // Reads the row that RETURNING yields. PostgreSQL writes an updated row as a new version, so
    // its ctid is no longer the one the update searched by.
    if (!d.returning.empty()) SQLFetch(s);
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    Ok(SQLEndTran(SQL_HANDLE_DBC, raw.Dbc(), SQL_COMMIT), SQL_HANDLE_DBC, raw.Dbc(), "commit");
    // The connection is used again by later runs, and also by our classes when it is borrowed, so
    // autocommit is put back.
    SQLSetConnectAttr(raw.Dbc(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

// The row found by the load filter, then its picture read by its identity into a new buffer, as
// our classes read it into a new block (or, for comparison, into a buffer kept from the last).
std::size_t RawLoad(Raw& raw, const Driver& d, std::vector<char>* kept)
{
    std::string key = FindRow(raw, d, "ID=1");
    SQLHSTMT s = raw.Stmt("SELECT Bmp FROM BITMAPS WHERE " + d.match);
    SQLLEN keyLength = static_cast<SQLLEN>(key.size());
    SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, key.size(), 0, key.data(), keyLength, &keyLength);
    Ok(SQLExecute(s), SQL_HANDLE_STMT, s, "select picture");
    SQLFetch(s);
    char first[64 * 1024];
    SQLLEN left = 0;
    // On this first call the driver sets left to the length of the whole value, not of the piece
    // copied, so one call yields both the size and the first 64 KB.
    SQLRETURN rc = SQLGetData(s, 1, SQL_C_BINARY, first, sizeof first, &left);
    const auto size = static_cast<std::size_t>(left);
    std::size_t got = std::min(size, sizeof first);
    std::unique_ptr<char[]> fresh;
    // The new array is deliberately left uninitialised: zeroing it would add a pass over the
    // memory that the load does not need.
    if (kept != nullptr) kept->resize(size);
    else fresh.reset(new char[size]);
    char* buffer = kept != nullptr ? kept->data() : fresh.get();
    std::memcpy(buffer, first, got);
    // This code means the value did not fit in the first piece. For the 48 MB picture, 65,536
    // bytes are already in place and the second call fetches the other 50,266,112 directly behind
    // them. A picture that fitted skips this.
    if (rc == SQL_SUCCESS_WITH_INFO) {
        SQLGetData(s, 1, SQL_C_BINARY, buffer + got, static_cast<SQLLEN>(size - got), &left);
        got = size;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    return got;
}

long RawWalk(Raw& raw)
{
    SQLHSTMT s = raw.Stmt("SELECT ID, Descr FROM BITMAPS");
    Ok(SQLExecute(s), SQL_HANDLE_STMT, s, "walk");
    long sum = 0;
    while (SQL_SUCCEEDED(SQLFetch(s))) {
        short id = 0;
        SQLLEN length = 0;
        char descr[256];
        SQLGetData(s, 1, SQL_C_SSHORT, &id, 0, &length);
        SQLGetData(s, 2, SQL_C_CHAR, descr, sizeof descr, &length);
        // The sum makes use of both columns and matches what OursWalk adds up: row 7, "picture
        // number 7", counts 7 + 16 = 23.
        sum += id + static_cast<long>(std::strlen(descr));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    return sum;
}

// ---- the same through our classes ----------------------------------------------------------------

// What SetBitmap leaves in the field before the write: a new movable block with the bytes. The
// program's own work, not the database classes', so it is not timed.
void AssignPicture(zelmarRecordset& rs, benchmark::State& state)
{
    state.PauseTiming();
    // The handle is about to be overwritten, so a block still held by the field is freed first.
    if (rs.m_Bmp.m_hData != nullptr) GlobalFree(rs.m_Bmp.m_hData);
    rs.m_Bmp.m_hData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(Picture().size()));
    // A movable block is known by its handle; GlobalLock gives the address to copy to, and the
    // unlock below ends its use.
    std::memcpy(GlobalLock(rs.m_Bmp.m_hData), Picture().data(), Picture().size());
    GlobalUnlock(rs.m_Bmp.m_hData);
    rs.m_Bmp.m_dwDataLength = static_cast<DWORD>(Picture().size());
    state.ResumeTiming();
}

void OursStore(CDatabase& db, benchmark::State& state)
{
    zelmarRecordset rs(&db);
    // GetBuffer(255) leaves room for 255 characters and the terminator, hence the 256.
    // ReleaseBuffer then takes the new length from the terminator. The filter has to be in place
    // before Open builds its SELECT.
    std::snprintf(rs.m_strFilter.GetBuffer(255), 256, "ID= %d", 1);
    rs.m_strFilter.ReleaseBuffer();
    rs.Open(CRecordset::snapshot, nullptr, CRecordset::none);
    rs.MoveFirst();
    // Edit comes before the fields are changed, because Update writes the changes made since then.
    rs.Edit();
    rs.m_Descr = "picture";
    AssignPicture(rs, state);
    // A recordset does not notice a changed CLongBinary by comparing values, so the field is
    // marked dirty and not null by hand; otherwise Update could leave the picture out.
    rs.SetFieldDirty(&rs.m_Bmp);
    rs.SetFieldNull(&rs.m_Bmp, FALSE);
    rs.Update();
    rs.Close();
}

std::size_t OursLoad(CDatabase& db)
{
    zelmarRecordset rs(&db);
    std::snprintf(rs.m_strFilter.GetBuffer(255), 256, "ID=%d", 1);
    rs.m_strFilter.ReleaseBuffer();
    rs.Open(CRecordset::snapshot, nullptr, CRecordset::none);
    rs.MoveFirst();
    // The picture is fetched by this separate call, once the recordset stands on the row. Its size
    // is taken before Close, while the field still holds the block.
    rs.FetchLongBinary(rs.m_Bmp);
    const std::size_t n = GlobalSize(rs.m_Bmp.m_hData);
    rs.Close();
    return n;
}

long OursWalk(CDatabase& db)
{
    zelmarRecordset rs(&db);
    rs.Open(CRecordset::snapshot, nullptr, CRecordset::none);
    long sum = 0;
    // FetchLongBinary is not called here, so the walk asks for no picture; reading past the last
    // row sets IsEOF and ends it.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) sum += rs.m_ID + rs.m_Descr.GetLength();
    rs.Close();
    return sum;
}

// ---- set-up ------------------------------------------------------------------------------------

struct Setup {
    std::string dir;
    std::map<std::string, std::string> dsns;  // name, odbc.ini body
    std::vector<Driver> drivers;

    void WriteIni() const
    {
        std::ofstream ini(dir + "/odbc.ini");
        for (const auto& [name, body] : dsns) ini << "[" << name << "]\n" << body << "\n";
    }
};

std::string SqliteDriver()
{
    for (const char* p : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so"})
        if (std::filesystem::exists(p)) return p;
    // A bare file name leaves the search to the dynamic loader.
    return "libsqlite3odbc.so";
}

const char* Env(const char* name)
{
    // An empty variable counts as unset, so callers need to test for null only.
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : nullptr;
}

Setup Prepare()
{
    Setup s;
    // The process id in the name keeps two runs at the same time out of each other's databases.
    s.dir = (std::filesystem::temp_directory_path() / ("zelmar-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(s.dir);
    std::ofstream(s.dir + "/odbcinst.ini") << "";
    // Both variables must be set before the first ODBC call, so that the driver manager reads this
    // directory and not the system's files. The processes started by PeakOfWalk inherit them and
    // so find the same data sources.
    setenv("ODBCSYSINI", s.dir.c_str(), 1);
    setenv("ODBCINI", (s.dir + "/odbc.ini").c_str(), 1);

    const std::string sqlite = "Driver=" + SqliteDriver() + "\nTimeout=2000\nDatabase=";
    s.dsns["LitePicture"] = sqlite + s.dir + "/picture.db\n";
    s.dsns["LiteWalk"] = sqlite + s.dir + "/walk.db\n";
    s.drivers.push_back({"SQLite", "LitePicture", "LiteWalk", "rowid", "rowid = CAST(? AS INTEGER)", ""});
    // All four are required; with one missing or empty, only SQLite is measured.
    const bool pg = Env("ZELMAR_PG_HOST") && Env("ZELMAR_PG_PORT") && Env("ZELMAR_PG_DATABASE") && Env("ZELMAR_PG_USER");
    if (pg) {
        if (Env("ZELMAR_PG_PASSFILE")) setenv("PGPASSFILE", Env("ZELMAR_PG_PASSFILE"), 1);
        // The body stops in the middle of its last setting: each data source adds its own schema,
        // so that both can have a table named BITMAPS in one database.
        const std::string body = std::string("Driver=") + (Env("ZELMAR_PG_DRIVER") ? Env("ZELMAR_PG_DRIVER") : "psqlodbcw.so") +
                                 "\nServername=" + Env("ZELMAR_PG_HOST") + "\nPort=" + Env("ZELMAR_PG_PORT") +
                                 "\nDatabase=" + Env("ZELMAR_PG_DATABASE") + "\nUsername=" + Env("ZELMAR_PG_USER") +
                                 "\nByteaAsLongVarBinary=1\nConnSettings=SET search_path TO ";
        s.dsns["PgPicture"] = body + "bench_picture\n";
        s.dsns["PgWalk"] = body + "bench_walk\n";
        s.drivers.push_back({"PostgreSQL", "PgPicture", "PgWalk", "ctid", "ctid = CAST(? AS tid)", " RETURNING ctid"});
    }
    // The data sources exist for ODBC only once this is written, so it precedes the first Raw
    // below.
    s.WriteIni();

    for (const Driver& d : s.drivers) {
        const bool lite = d.name == "SQLite";
        const std::string blob = lite ? "BLOB" : "BYTEA";
        for (const std::string& dsn : {d.pictureDsn, d.walkDsn}) {
            Raw raw(dsn);
            if (!lite) {
                const std::string schema = dsn == d.pictureDsn ? "bench_picture" : "bench_walk";
                // Clears what an interrupted run may have left on the server. SQLite needs no such
                // step, as its files lie in this run's own directory.
                raw.Exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
                raw.Exec("CREATE SCHEMA " + schema);
            }
            raw.Exec("CREATE TABLE BITMAPS (ID INTEGER, Descr VARCHAR(255), Bmp " + blob + ")");
            // Stored as they come, as pictures (which do not compress) would be.
            if (!lite) raw.Exec("ALTER TABLE BITMAPS ALTER COLUMN Bmp SET STORAGE EXTERNAL");
        }
        Raw picture(d.pictureDsn);
        // The row starts with a NULL picture, which RawStore then fills in by updating it.
        picture.Exec("INSERT INTO BITMAPS (ID, Descr) VALUES (1, 'picture')");
        RawStore(picture, d);
        Raw walk(d.walkDsn);
        // The database makes the rows itself, so no picture crosses the connection. The recursion
        // adds 1 while x < 1000 and so ends at 1,000. On PostgreSQL, 32 hex digits of md5 repeated
        // 65,536 times are 2,097,152 digits, which decode to 1,048,576 bytes.
        walk.Exec(lite ? "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000) "
                         "INSERT INTO BITMAPS SELECT x, 'picture number ' || x, randomblob(1048576) FROM n"
                       : "INSERT INTO BITMAPS SELECT g, 'picture number ' || g, "
                         "decode(repeat(md5(g::text), 65536), 'hex') FROM generate_series(1, 1000) g");
    }
    return s;
}

// ---- peak memory of a walk, in a process of its own -------------------------------------------------

// The highest resident memory of this process so far, in MB.
double PeakMemory()
{
    std::ifstream status("/proc/self/status");
    // The kernel gives the figure in kB: from "VmHWM: 20480 kB", stod skips the blanks, stops at
    // the unit and yields 20480, so 20.0 is returned. Without such a line the result is -1.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

// The walk alone, in a process of its own, which then prints its peak memory.
int WalkOnly(const char* kind, const char* dsn)
{
    long sum = 0;
    if (std::strcmp(kind, "ours") == 0) {
        CDatabase db;
        db.Open(nullptr, FALSE, FALSE, (std::string("ODBC;DSN=") + dsn + ";").c_str());
        sum = OursWalk(db);
    } else {
        Raw raw(dsn);
        sum = RawWalk(raw);
    }
    // This number on standard output is what PeakOfWalk reads in the parent. A high-water mark
    // does not fall again, so it can be taken after the connection has closed.
    std::printf("%.1f\n", PeakMemory());
    return sum > 0 ? 0 : 1;
}

double PeakOfWalk(const char* kind, const std::string& dsn)
{
    // Names this process by its id, because popen runs the command through a shell, where
    // /proc/self would mean another process.
    const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe --walk-only " + kind + " " + dsn;
    FILE* child = popen(command.c_str(), "r");
    double peak = -1;
    // The result is -1 if the child cannot be started, prints no number, or exits with an error,
    // as it does when the walk adds up to 0.
    if (child == nullptr || std::fscanf(child, "%lf", &peak) != 1) peak = -1;
    if (child != nullptr && pclose(child) != 0) peak = -1;
    return peak;
}

// ---- figures ---------------------------------------------------------------------------------------

// Keeps the median real time of each benchmark for the comparison at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;  // ms
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Medians exist only when the benchmarks are repeated, for example with
        // --benchmark_repetitions. The function name lacks the suffixes that the library adds for
        // real time and iterations, so main can look a figure up by the name it registered.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();  // every benchmark here counts in ms
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // Comes before Prepare: the child must walk the parent's databases, not build its own.
    if (argc == 4 && std::strcmp(argv[1], "--walk-only") == 0) return WalkOnly(argv[2], argv[3]);

    const Setup setup = Prepare();
    // The lambdas below keep references to these objects, so they are held by pointer: the vectors
    // may move their elements as they grow, but the objects stay put.
    std::vector<std::unique_ptr<CDatabase>> connections;
    std::vector<std::unique_ptr<Raw>> raws;
    for (const Driver& d : setup.drivers) {
        auto& picture = *connections.emplace_back(std::make_unique<CDatabase>());
        picture.Open(nullptr, FALSE, FALSE, ("ODBC;DSN=" + d.pictureDsn + ";").c_str());
        auto& walk = *connections.emplace_back(std::make_unique<CDatabase>());
        walk.Open(nullptr, FALSE, FALSE, ("ODBC;DSN=" + d.walkDsn + ";").c_str());
        // Borrows the handle that CDatabase has opened, so picture must be open before this and
        // outlive it.
        Raw& rawPicture = *raws.emplace_back(std::make_unique<Raw>(picture.m_hdbc));
        Raw& rawWalk = *raws.emplace_back(std::make_unique<Raw>(walk.m_hdbc));
        const Driver* driver = &d;
        // One iteration per repetition, so each figure is a single store or load; the walks leave
        // the count to the library.
        auto slow = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1); };
        slow(benchmark::RegisterBenchmark(("store/" + d.name + "/ours").c_str(), [&picture](benchmark::State& st) {
            for (auto _ : st) OursStore(picture, st);
        }));
        slow(benchmark::RegisterBenchmark(("store/" + d.name + "/raw").c_str(), [&rawPicture, driver](benchmark::State& st) {
            for (auto _ : st) RawStore(rawPicture, *driver);
        }));
        slow(benchmark::RegisterBenchmark(("load/" + d.name + "/ours").c_str(), [&picture](benchmark::State& st) {
            for (auto _ : st) benchmark::DoNotOptimize(OursLoad(picture));
        }));
        slow(benchmark::RegisterBenchmark(("load/" + d.name + "/raw").c_str(), [&rawPicture, driver](benchmark::State& st) {
            for (auto _ : st) benchmark::DoNotOptimize(RawLoad(rawPicture, *driver, nullptr));
        }));
        // Not a reference for the budget: shows what first touching a new 48 MB block costs.
        slow(benchmark::RegisterBenchmark(("load/" + d.name + "/raw, buffer kept").c_str(), [&rawPicture, driver](benchmark::State& st) {
            std::vector<char> kept;
            for (auto _ : st) benchmark::DoNotOptimize(RawLoad(rawPicture, *driver, &kept));
        }));
        benchmark::RegisterBenchmark(("walk/" + d.name + "/ours").c_str(), [&walk](benchmark::State& st) {
            for (auto _ : st) benchmark::DoNotOptimize(OursWalk(walk));
        })->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("walk/" + d.name + "/raw").c_str(), [&rawWalk](benchmark::State& st) {
            for (auto _ : st) benchmark::DoNotOptimize(RawWalk(rawWalk));
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    }

    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    // Registration only stored the lambdas; they run here, so the connections must still be open.
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nMedians, ours against the raw ODBC API:\n");
    for (const Driver& d : setup.drivers) {
        for (const auto& [what, budget] : {std::pair{"store", 1.15}, {"load", 1.15}, {"walk", 2.0}}) {
            const auto ours = reporter.medians.find(std::string(what) + "/" + d.name + "/ours");
            const auto raw = reporter.medians.find(std::string(what) + "/" + d.name + "/raw");
            // A benchmark left out by a filter, or run without repetitions, has no median and gets
            // no line.
            if (ours == reporter.medians.end() || raw == reporter.medians.end()) continue;
            // Below 1 our classes are faster. For example, 110 ms against 100 ms is 1.10, which
            // meets the budget of 1.15 for a store but would miss it at 116 ms.
            const double ratio = ours->second / raw->second;
            std::printf("  %-5s %-10s ours %9.2f ms  raw %9.2f ms  %.3f x  (budget %.2f x: %s)\n", what, d.name.c_str(), ours->second,
                        raw->second, ratio, budget, ratio <= budget ? "met" : "MISSED");
        }
        // The children open the walk database themselves, so this has to happen before the
        // clean-up below. A failed measurement gives -1, which the test for >= 0 reports as
        // missed.
        const double peakOurs = PeakOfWalk("ours", d.walkDsn), peakRaw = PeakOfWalk("raw", d.walkDsn);
        std::printf("  walk  %-10s peak memory of the walking process: ours %.1f MB, raw %.1f MB  (budget < 50 MB: %s)\n",
                    d.name.c_str(), peakOurs, peakRaw, peakOurs >= 0 && peakOurs < 50 ? "met" : "MISSED");
    }
    for (const Driver& d : setup.drivers) {
        const auto kept = reporter.medians.find("load/" + d.name + "/raw, buffer kept");
        if (kept != reporter.medians.end())
            std::printf("  load  %-10s raw into a buffer kept from the last load: %.2f ms\n", d.name.c_str(), kept->second);
    }
    if (setup.drivers.size() == 1) std::printf("  (no PostgreSQL server: bench/database/run starts one)\n");

    // The borrowers go before the owners of their handles, and the connections close before the
    // schemas and the SQLite files are removed.
    raws.clear();
    connections.clear();
    for (const Driver& d : setup.drivers)
        if (d.name == "PostgreSQL") {
            // One connection is enough for both schemas, which lie in the same database and are
            // named in full.
            Raw raw(d.pictureDsn);
            raw.Exec("DROP SCHEMA bench_picture CASCADE");
            raw.Exec("DROP SCHEMA bench_walk CASCADE");
        }
    std::filesystem::remove_all(setup.dir);
    return 0;
}
