// A 4000 x 3000 24-bit picture through the item's store and load on SQLite, the time split into
// file reading, packing, database and unpacking. Each run follows the item's own steps with the
// same classes, timing each step; the item's Store and Load are timed whole as well, to show the
// split adds up. Prints medians and the process's peak memory.
//   store_bench [runs]
#include "database/Database.h"
#include "dib/DibFile.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "store/BmpItem.h"
#include "store/ZelmarRecordset.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void WriteBmp(const std::string& path, int width, int height)
{
    const int row = (width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> file(54 + static_cast<std::size_t>(row) * height);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    file[26] = 1;
    file[28] = 24;
    std::uint32_t x = 1;
    for (std::size_t i = 54; i < file.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        file[i] = static_cast<unsigned char>(x >> 24);
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

void SetFilter(zelmarRecordset& rs, const char* pattern, int nID)
{
    std::snprintf(rs.m_strFilter.GetBuffer(255), 256, pattern, nID);
    rs.m_strFilter.ReleaseBuffer();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zelmar-store-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string picture = (dir / "photo.bmp").string();
    WriteBmp(picture, 4000, 3000);

    // A private SQLite data source.
    setenv("ZELMAR_SOURCE_DIR", ZELMAR_SOURCE_DIR, 0);
    testsupport::OdbcEnvironment odbc(dir.string());
    odbc.AddSqliteDsn("BitmapDB", (dir / "bitmaps.db").string());

    CDatabase database;
    database.Open(nullptr, FALSE, FALSE, "ODBC;DSN=BitmapDB;");

    std::map<std::string, std::vector<double>> t;
    for (int run = 0; run < runs; ++run) {
        const int id = 1000 + run;
        // Store, step by step.
        auto t0 = Clock::now();
        CBmpItem item;
        CString path = picture.c_str();
        item.LoadFromFile(path);
        auto t1 = Clock::now();
        {
            zelmarRecordset rs(&database);
            SetFilter(rs, "ID= %d", id);
            rs.Open(1, nullptr, 0);
            rs.MoveFirst();
            rs.AddNew();
            rs.m_ID = static_cast<short>(id);
            rs.m_Descr = "photo";
            auto t2 = Clock::now();
            rs.SetBitmap(&item);
            auto t3 = Clock::now();
            rs.Update();
            rs.Close();
            auto t4 = Clock::now();
            t["store: file reading"].push_back(Ms(t0, t1));
            t["store: packing"].push_back(Ms(t2, t3));
            t["store: database"].push_back(Ms(t1, t2) + Ms(t3, t4));
        }
        // Load, step by step: the row, the picture's bytes, the bitmap made from them.
        {
            auto l0 = Clock::now();
            zelmarRecordset rs(&database);
            SetFilter(rs, "ID=%d", id);
            rs.Open(1, nullptr, 0);
            rs.MoveFirst();
            rs.FetchLongBinary(rs.m_Bmp);
            auto l1 = Clock::now();
            CBmpItem loaded;
            rs.GetBitmap(&loaded);  // the bytes are here already: this is the unpacking
            auto l2 = Clock::now();
            rs.Close();
            t["load: database"].push_back(Ms(l0, l1));
            t["load: unpacking"].push_back(Ms(l1, l2));
        }
        // The item's own operations, whole.
        auto w0 = Clock::now();
        item.m_nID = static_cast<short>(id + 500);
        item.m_strDescr = "whole";
        item.Store(&database);
        auto w1 = Clock::now();
        CBmpItem again;
        again.Load(static_cast<short>(id + 500), &database);
        auto w2 = Clock::now();
        t["CBmpItem::Store (whole)"].push_back(Ms(w0, w1));
        t["CBmpItem::Load (whole)"].push_back(Ms(w1, w2));
    }
    database.Close();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("4000 x 3000 24-bit picture (%.1f MiB file, %.1f MiB stored), %d runs, medians:\n",
                static_cast<double>(fs::file_size(picture)) / (1 << 20), (14.0 + 4000.0 * 3000 * 4) / (1 << 20), runs);
    for (const auto& [name, values] : t) std::printf("  %-28s %9.1f ms\n", name.c_str(), Median(values));
    std::printf("  peak memory (max RSS)        %9.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    fs::remove_all(dir);
    return 0;
}
