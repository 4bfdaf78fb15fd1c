// The program's version record.
#pragma once

#include <array>

// Gathers the program's version facts into one compile-time constant that its readers share.
struct VersionRecord {
    std::array<unsigned short, 4> fileVersion;
    std::array<unsigned short, 4> productVersion;
    const char* language;  // the string block: US English, code page 1252
    const char* companyName;
    const char* fileDescription;
    const char* fileVersionText;
    const char* internalName;
    const char* legalCopyright;
    const char* legalTrademarks;
    const char* originalFilename;
    const char* productName;
    const char* productVersionText;
};

inline constexpr VersionRecord kVersion{
    {1, 0, 0, 1},
    {1, 0, 0, 1},
    "040904E4",
    "",
    "ZELMAR MFC Application",
    "1.0.001",
    "ZELMAR",
    "",
    "",
    "ZELMAR.EXE",
    "ZELMAR",
    "1.0.001",
};
