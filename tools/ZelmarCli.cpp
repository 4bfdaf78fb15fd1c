// zelmar-cli: the program's store and load for scripts and batch work, with the same classes and
// the same data source. Unlike the program it says what went wrong, on standard error, and exits
// with a nonzero status.
#include "database/Database.h"
#include "dib/DibFile.h"
#include "platform/gdi/ImageFile.h"
#include "store/BmpItem.h"
#include "store/Identifier.h"
#include "store/ZelmarRecordset.h"
#include "tools/BmpWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// These are the exit statuses that kHelp promises to scripts, so the two must change together.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char kHelp[] = R"(Usage: zelmar-cli [--dsn NAME] COMMAND [ARGUMENTS]

Stores and loads the pictures of Zelmar's ODBC data source (BitmapDB unless --dsn names another).

Commands:
  list                          every stored picture: identifier, a tab, description; sorted by
                                description without regard to letter case, as the program lists them
  store ID DESCRIPTION FILE     reads the .bmp file and stores it under the identifier (1 to 9999 as
                                the program's identifier field takes it, read the same way): a new
                                row, or the row of that identifier with description and picture
                                replaced
  export ID OUT                 writes the picture stored under the identifier to OUT: a PNG file
                                when OUT ends in .png, otherwise a 24-bit .bmp file
  check FILE                    whether the program can read the .bmp file, with its width, height,
                                bits per pixel and compression

Options:
  --dsn NAME                    the data source to use
  --help                        this text

Exit status: 0 on success, 1 when the command failed (the message says why), 2 for a usage error.
)";

// Returns the status, so that a command can report and leave in one statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "zelmar-cli: %s\n", message.c_str());
    return kFailed;
}

// For mistakes in the command line itself, found before the data source is opened; Fail is for
// commands that were well formed.
int Usage(const std::string& message)
{
    std::fprintf(stderr, "zelmar-cli: %s\nTry 'zelmar-cli --help'.\n", message.c_str());
    return kUsage;
}

// Keeps a database message on one line: newlines and spaces at the end go, and newlines inside
// become spaces, so "no table\nhere \n" turns into "no table here".
std::string Trimmed(const CString& text)
{
    std::string s = text.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

// Opens the data source as the program's document does, but says why when it cannot.
bool OpenDatabase(CDatabase& db, const std::string& dsn, std::string& why)
{
    try {
        // Open can fail in two ways, by returning FALSE or by throwing; both end in a reason in
        // why, which stays untouched on success.
        if (db.Open(nullptr, FALSE, FALSE, ("ODBC;DSN=" + dsn + ";").c_str())) return true;
        why = "the data source " + dsn + " could not be opened";
    } catch (const CDBException& e) {
        why = "cannot open the data source " + dsn + ": " + Trimmed(e.m_strError);
    }
    return false;
}

// Check prints this for files with other compression values too, so they need a text as well.
const char* CompressionName(DWORD compression)
{
    switch (compression) {
    case BI_RGB: return "BI_RGB";
    case BI_RLE8: return "BI_RLE8";
    case BI_RLE4: return "BI_RLE4";
    case BI_BITFIELDS: return "BI_BITFIELDS";
    default: return "unknown";
    }
}

bool EndsWithNoCase(const std::string& s, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    // The length test must come first: for a name shorter than the suffix the pointer would lie
    // before the string's start.
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

// Collects all rows before it prints any, so a read error midway leaves standard output empty
// instead of giving a script half a list.
int List(CDatabase& db)
{
    struct Row {
        short id;
        std::string descr;
    };
    std::vector<Row> rows;
    try {
        zelmarRecordset rs(&db);
        rs.Open(1, nullptr, 0);
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) rows.push_back({rs.m_ID, rs.m_Descr.str()});
        rs.Close();
    } catch (const CDBException& e) {
        return Fail("cannot read the pictures: " + Trimmed(e.m_strError));
    }
    // The load dialog's list sorts by description, letter case aside, equal ones in table order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return strcasecmp(a.descr.c_str(), b.descr.c_str()) < 0; });
    for (const Row& r : rows) std::printf("%d\t%s\n", r.id, r.descr.c_str());
    return kOk;
}

// Checks the identifier and the description first, then reads the file, and touches the database
// last, so a refused argument or an unreadable file changes no row.
int Store(CDatabase& db, const std::string& idText, const std::string& descr, const std::string& file)
{
    const short id = ParseIdentifier(idText.c_str());
    if (id == 0) return Fail("'" + idText + "' is no identifier: the program stores nothing under 0");
    if (idText.size() > 5) return Fail("'" + idText + "' is longer than the identifier field's 5 characters");
    int characters = 0;
    // Counts characters of UTF-8 text, not bytes: continuation bytes have the form 10xxxxxx and
    // are skipped, so an accented letter stored as C3 A9 counts once.
    for (const char c : descr) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    if (characters > 255) return Fail("the description is longer than 255 characters");

    CBmpItem item;
    CString path = file.c_str();
    if (!item.LoadFromFile(path)) return Fail("cannot read " + file + " as a bitmap file (see 'zelmar-cli check')");
    item.m_nID = id;
    item.m_strDescr = descr.c_str();
    const short result = item.Store(&db);
    // Tested before the general case, which would report this value as a database return code.
    if (result == CBmpItem::kPictureNotStored)
        return Fail("the picture of " + file + " is too large for the stored format (at most 8191 pixels wide)");
    if (result != 0) return Fail("storing failed with the database's return code " + std::to_string(result));
    return kOk;
}

// Load's result reads differently from Store's: -1 means no such row and 0 a database failure,
// while for Store 0 is success.
int Export(CDatabase& db, const std::string& idText, const std::string& out)
{
    const short id = ParseIdentifier(idText.c_str());
    CBmpItem item;
    const short result = item.Load(id, &db);
    if (result == -1) return Fail("no picture is stored under the identifier " + std::to_string(id));
    if (result == 0) return Fail("loading the identifier " + std::to_string(id) + " failed in the database");
    // A row can load and still give no bitmap, hence the separate test. The handle stays with
    // item, so it is used only while item lives and is not deleted here.
    const auto bitmap = reinterpret_cast<HBITMAP>(item.GetSafeHandle());
    if (bitmap == nullptr) return Fail("the row of " + std::to_string(id) + " holds no picture this program can show");
    // Letter case does not matter, so OUT.PNG is a PNG too. Any other ending, even .jpg, gets the
    // .bmp format.
    const bool png = EndsWithNoCase(out, ".png");
    const BOOL written = png ? SaveBitmapAsPng(bitmap, out.c_str()) : WriteBmp24(bitmap, out.c_str());
    if (!written) return Fail("cannot write " + out);
    return kOk;
}

// Goes through the steps of a real load, without a database: a file passes only when its header
// can be read and a bitmap can be made from it.
int Check(const std::string& file)
{
    const HGLOBAL dib = ReadPackedDib(file.c_str());
    if (dib == nullptr) return Fail(file + " cannot be read as a bitmap file: it is missing, or not a .bmp the program takes");
    BITMAPINFOHEADER header{};
    // The header is copied out because the block is freed before the values are printed.
    CopyDibHeader(dib, &header);
    const HBITMAP bitmap = CreateDeviceBitmap(dib);
    GlobalFree(dib);
    if (bitmap == nullptr) return Fail(file + " has a header the program reads, but its picture cannot be made");
    DeleteObject(bitmap);
    // A negative height marks rows stored from the top down: -480 is printed as 480 with ",
    // top-down" at the end.
    std::printf("%s: %ld x %ld, %u bits per pixel, %s%s\n", file.c_str(), static_cast<long>(header.biWidth),
                static_cast<long>(header.biHeight < 0 ? -header.biHeight : header.biHeight), header.biBitCount,
                CompressionName(header.biCompression), header.biHeight < 0 ? ", top-down" : "");
    return kOk;
}

}  // namespace

// Separates options from words first, so --dsn may stand before or after the command: "list --dsn
// Test" leaves the single word "list". When --dsn is repeated, the last one counts.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string dsn = "BitmapDB";
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Ends the run at once with status 0, whatever else the command line holds after it.
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(kHelp, stdout);
            return kOk;
        }
        if (args[i] == "--dsn") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return Usage("--dsn needs a data source name");
            // Moves past the name as well, so that it is not taken for a command or an argument.
            dsn = args[++i];
            continue;
        }
        words.push_back(args[i]);
    }
    if (words.empty()) return Usage("no command given");
    const std::string command = words.front();
    const std::size_t count = words.size() - 1;

    // Handled ahead of the other commands because it needs no data source and must work where none
    // can be opened.
    if (command == "check") {
        if (count != 1) return Usage("check takes one file");
        return Check(words[1]);
    }
    struct Arity {
        const char* name;
        std::size_t arguments;
    };
    // A new command needs its row here and its call at the end of main; without the row it is
    // refused as unknown.
    constexpr Arity kCommands[] = {{"list", 0}, {"store", 3}, {"export", 2}};
    const auto* known = std::find_if(std::begin(kCommands), std::end(kCommands), [&](const Arity& a) { return command == a.name; });
    if (known == std::end(kCommands)) return Usage("unknown command '" + command + "'");
    // The word indexes used below rely on this test. "store 5 Cat" has two arguments instead of
    // three and ends with status 2, before any connection is made.
    if (count != known->arguments) return Usage(command + " takes " + std::to_string(known->arguments) + " arguments");

    CDatabase db;
    std::string why;
    if (!OpenDatabase(db, dsn, why)) return Fail(why);
    if (command == "list") return List(db);
    if (command == "store") return Store(db, words[1], words[2], words[3]);
    // Only export is left here, since the table let no other name through.
    return Export(db, words[1], words[2]);
}
