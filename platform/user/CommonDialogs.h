// The common file dialogs.
#pragma once

#include "platform/Windows.h"

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAME {
    HWND hwndOwner = nullptr;
    // Pairs of NUL-terminated description and pattern texts (patterns separated by ';'), ended by
    // an empty text.
    LPCSTR lpstrFilter = nullptr;
    DWORD nFilterIndex = 0;       // 1-based; 0 picks the first
    LPSTR lpstrFile = nullptr;    // in: initial name (or a pattern); out: the full path
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr;  // out: the name without its folder
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;     // out: offset of the name in lpstrFile
    WORD nFileExtension = 0;  // out: offset of the extension, or of the terminating NUL when none
    LPCSTR lpstrDefExt = nullptr;  // appended with a period to a typed name without extension
};

// Both return TRUE when the user chose a file; FALSE when cancelled or on an error, which
// CommDlgExtendedError then reports (0 for a cancel).
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
DWORD CommDlgExtendedError();
