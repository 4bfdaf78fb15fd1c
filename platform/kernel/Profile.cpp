// Private profile files: "[section]" lines followed by "key=value" lines. Sections and keys compare
// without regard to letter case, as users of these files expect.
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

std::string Trim(const std::string& s)
{
    // The carriage return counts as blank, so files with CRLF line ends read like the others.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool SameName(const std::string& a, const char* b)
{
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    // The equal lengths checked above keep both indexes in range. The casts matter because tolower
    // is undefined for negative char values.
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<std::string> ReadLines(const char* path)
{
    std::vector<std::string> lines;
    // A file that cannot be opened gives no lines, which readers take as a missing key and the
    // writer as an empty file.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::optional<std::string> SectionName(const std::string& line)
{
    const std::string t = Trim(line);
    // The length test keeps front() and back() off an empty string and the subtraction below from
    // wrapping. "[ Main ]" gives "Main", and "[]" an empty name.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
    return Trim(t.substr(1, t.size() - 2));
}

// Index of the line holding key in section, and the range [begin, end) of the section's lines.
struct Location {
    // An index of -1 means not found.
    std::ptrdiff_t sectionLine = -1;
    std::ptrdiff_t sectionEnd = -1;
    std::ptrdiff_t keyLine = -1;
    std::string value;
};

// Only the first section of that name is searched, and the first matching key in it wins. With the
// lines "[A]", "x=1", "[B]", looking for x in A gives sectionLine 0, keyLine 1, sectionEnd 2 and
// value "1". After a match the scan goes on just to find the section's end.
Location Find(const std::vector<std::string>& lines, const char* section, const char* key)
{
    Location loc;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = SectionName(lines[i])) {
            if (inSection) {
                loc.sectionEnd = static_cast<std::ptrdiff_t>(i);
                return loc;
            }
            inSection = SameName(*name, section);
            if (inSection) loc.sectionLine = static_cast<std::ptrdiff_t>(i);
            continue;
        }
        if (!inSection || key == nullptr || loc.keyLine >= 0) continue;
        // Splits at the first equals sign, so "a=b=c" is key "a" with value "b=c". Lines without
        // one are passed over.
        const auto eq = lines[i].find('=');
        if (eq == std::string::npos) continue;
        if (SameName(Trim(lines[i].substr(0, eq)), key)) {
            loc.keyLine = static_cast<std::ptrdiff_t>(i);
            loc.value = Trim(lines[i].substr(eq + 1));
        }
    }
    if (inSection) loc.sectionEnd = static_cast<std::ptrdiff_t>(lines.size());
    return loc;
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                              DWORD nSize, LPCSTR lpFileName)
{
    if (lpReturnedString == nullptr || nSize == 0) return 0;
    std::string result = lpDefault != nullptr ? lpDefault : "";
    if (lpAppName != nullptr && lpKeyName != nullptr && lpFileName != nullptr) {
        const Location loc = Find(ReadLines(lpFileName), lpAppName, lpKeyName);
        // A key that is present but empty overrides the default with an empty string.
        if (loc.keyLine >= 0) result = loc.value;
    }
    // Leaves room for the terminator, which the returned count excludes: "hello" with nSize 4
    // stores "hel" and returns 3.
    const std::size_t n = std::min<std::size_t>(result.size(), nSize - 1);
    std::memcpy(lpReturnedString, result.data(), n);
    lpReturnedString[n] = '\0';
    return static_cast<DWORD>(n);
}

UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName)
{
    char buffer[32];
    // The empty default makes a missing key and an empty value both come back as length 0, and so
    // both give nDefault.
    if (GetPrivateProfileString(lpAppName, lpKeyName, "", buffer, sizeof buffer, lpFileName) == 0)
        return static_cast<UINT>(nDefault);
    // Text that does not start with a number gives 0, not nDefault, while "12px" gives 12.
    return static_cast<UINT>(std::strtol(buffer, nullptr, 10));
}

BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName)
{
    if (lpAppName == nullptr || lpKeyName == nullptr || lpFileName == nullptr) return FALSE;
    std::vector<std::string> lines = ReadLines(lpFileName);
    const Location loc = Find(lines, lpAppName, lpKeyName);
    if (lpString == nullptr) {
        // Removing a key that is not there succeeds without touching the file.
        if (loc.keyLine < 0) return TRUE;
        lines.erase(lines.begin() + loc.keyLine);
    } else {
        const std::string entry = std::string(lpKeyName) + "=" + lpString;
        // A known key is replaced in place; a new one goes after the section's last line, blank
        // lines included; a new section goes at the end of the file.
        if (loc.keyLine >= 0) lines[static_cast<std::size_t>(loc.keyLine)] = entry;
        else if (loc.sectionLine >= 0) lines.insert(lines.begin() + loc.sectionEnd, entry);
        else {
            if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
            lines.push_back(std::string("[") + lpAppName + "]");
            lines.push_back(entry);
        }
    }

    namespace fs = std::filesystem;
    const fs::path path(lpFileName);
    std::error_code ec;
    // An error here is not tested, since a missing folder makes opening the temporary file fail
    // below.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // The temporary file sits in the target's folder, so the rename stays within one file system;
    // the process id keeps two processes from sharing it.
    const fs::path temp = path.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::trunc);
        for (const auto& line : lines) out << line << '\n';
        // Flushing before the test brings out errors such as a full disk while the old file is
        // still intact. The enclosing block then closes the stream before the rename.
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return FALSE;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return FALSE;
    }
    return TRUE;
}
