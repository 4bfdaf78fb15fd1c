// Opening the Load dialog over 1,000 stored pictures of 1 MB each, and choosing one, on SQLite;
// side by side with the same listing done by a plain SELECT ID, Descr FROM BITMAPS through the
// raw ODBC API on the same connection's driver. Runs on the offscreen platform; prints medians.
//   load_dialog_bench [runs]
#include "database/Database.h"
#include "database/Sql.h"
#include "dialogs/LoadBmpDlg.h"
#include "framework/WinApp.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "res/Resource.h"
#include "store/BmpItem.h"
#include "store/ZelmarRecordset.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The plain listing, row by row, as the list needs it: identifier and description.
double RawListing(SQLHDBC dbc, int& rows)
{
    const auto t0 = Clock::now();
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT ID, Descr FROM BITMAPS")), SQL_NTS);
    rows = 0;
    SQLSMALLINT id = 0;
    char descr[256];
    SQLLEN length = 0;
    while (SQL_SUCCEEDED(SQLFetch(stmt))) {
        SQLGetData(stmt, 1, SQL_C_SSHORT, &id, 0, &length);
        SQLGetData(stmt, 2, SQL_C_CHAR, descr, sizeof descr, &length);
        ++rows;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return Ms(t0, Clock::now());
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
    setenv("ZELMAR_SOURCE_DIR", ZELMAR_SOURCE_DIR, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testsupport::OdbcEnvironment odbc(testsupport::MakeTempDir("load-bench"));
    odbc.AddSqliteDsn("BitmapDB", odbc.Dir() + "/bitmaps.db");

    CDatabase database;
    database.Open(nullptr, FALSE, FALSE, "ODBC;DSN=BitmapDB;");
    // One 512 x 512 display picture (1 MiB of bits), then 999 copies made by the database itself.
    {
        CBmpItem item;
        std::vector<std::uint32_t> px(512 * 512);
        for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint32_t>(i * 2654435761u);
        item.Attach(CreateBitmap(512, 512, 1, 32, px.data()));
        item.m_nID = 1;
        item.m_strDescr = "picture 1";
        item.Store(&database);
    }
    odbc.Execute("BitmapDB", "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                             "INSERT INTO BITMAPS SELECT i, 'picture ' || i, (SELECT Bmp FROM BITMAPS WHERE ID = 1) FROM n");

    int fakeArgc = 1;
    char name[] = "load_dialog_bench";
    char* fakeArgv[] = {name, nullptr};
    if (!AfxWinInit(fakeArgc, fakeArgv)) return 1;

    std::vector<double> open, choose, raw, fill, walk;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        raw.push_back(RawListing(database.m_hdbc, rows));

        const auto t0 = Clock::now();
        auto* dlg = new CLoadBmpDlg(nullptr, &database);
        const auto t1 = Clock::now();
        open.push_back(Ms(t0, t1));
        const HWND list = GetDlgItem(dlg->m_hWnd, IDC_BITMAPS);
        const int count = static_cast<int>(SendMessage(list, CB_GETCOUNT, 0, 0));
        if (count != 1000) std::fprintf(stderr, "the list holds %d entries\n", count);

        // The list alone, as the dialog fills it: the walk over the rows and the sorted adds.
        SendMessage(list, CB_RESETCONTENT, 0, 0);
        const auto f0 = Clock::now();
        {
            zelmarRecordset rs(&database);
            rs.Open(1, nullptr, 0);
            rs.MoveFirst();
            while (!rs.IsEOF()) {
                const LRESULT index = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(rs.m_Descr)));
                SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(static_cast<LONG>(rs.m_ID)));
                rs.MoveNext();
            }
            rs.Close();
        }
        fill.push_back(Ms(f0, Clock::now()));
        const auto w0 = Clock::now();
        {
            zelmarRecordset rs(&database);
            rs.Open(1, nullptr, 0);
            for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            }
            rs.Close();
        }
        walk.push_back(Ms(w0, Clock::now()));

        // Choosing an entry: what the list's selection change does, loading and painting it.
        SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(run % count), 0);
        const auto c0 = Clock::now();
        SendMessage(dlg->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_BITMAPS, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        choose.push_back(Ms(c0, Clock::now()));

        DestroyWindow(dlg->m_hWnd);  // the dialog deletes itself
        platform::PumpMessages();
    }
    std::printf("Load dialog over %d stored pictures of 1 MiB each, SQLite, %d runs, medians:\n", rows, runs);
    std::printf("  plain SELECT ID, Descr, all rows     %8.2f ms\n", Median(raw));
    std::printf("  filling the list (walk and sorted adds) %6.2f ms   (%.2f x the plain listing; budget 2 x)\n", Median(fill),
                Median(fill) / Median(raw));
    std::printf("    of which the walk over the rows     %8.2f ms\n", Median(walk));
    std::printf("  opening the whole dialog (window, list) %6.2f ms\n", Median(open));
    std::printf("  choosing one entry (load and paint)   %8.2f ms\n", Median(choose));
    database.Close();
    AfxWinTerm();
    std::filesystem::remove_all(odbc.Dir());
    return 0;
}
