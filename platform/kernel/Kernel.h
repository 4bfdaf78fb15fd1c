// Kernel services: movable global memory blocks, files, debug output and private profile files.
// Plain C++ over the C library; every call reports failure by its return value, never by throwing.
#pragma once

#include "platform/Windows.h"

// ---- global memory -------------------------------------------------------------------------------
inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Allocates a block of dwBytes (a zero-byte block is valid). Returns 0 when memory is refused.
HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes);
// Resizes the block; GMEM_ZEROINIT clears the bytes added. Returns the (unchanged) handle, or 0
// with the block left as it was. A locked block cannot move and therefore cannot be resized.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, DWORD dwBytes, UINT uFlags);
// Returns the block's address and counts the lock; 0 for an invalid handle.
void* GlobalLock(HGLOBAL hMem);
// Returns TRUE while the block stays locked after this call.
BOOL GlobalUnlock(HGLOBAL hMem);
// Frees the block; returns 0 on success and the handle when it was not a valid block.
HGLOBAL GlobalFree(HGLOBAL hMem);
DWORD GlobalSize(HGLOBAL hMem);
// Number of live blocks, for leak checks.
std::size_t GlobalBlockCount();

// ---- files ---------------------------------------------------------------------------------------
inline constexpr UINT OF_READ = 0x0000;
inline constexpr UINT OF_WRITE = 0x0001;
inline constexpr UINT OF_READWRITE = 0x0002;
inline constexpr UINT OF_CREATE = 0x1000;
inline constexpr UINT OF_EXIST = 0x4000;

inline constexpr int FILE_BEGIN = 0;
inline constexpr int FILE_CURRENT = 1;
inline constexpr int FILE_END = 2;

struct OFSTRUCT {
    WORD nErrCode = 0;  // errno of a failed open
    char szPathName[256] = {};
};

// Opens (or with OF_CREATE creates and truncates) the named file. Returns HFILE_ERROR on failure.
HFILE OpenFile(LPCSTR lpFileName, OFSTRUCT* lpReOpenBuff, UINT uStyle);
// Reads up to cb bytes; returns the count read (short at end of file) or HFILE_ERROR (as UINT).
UINT _lread(HFILE hFile, void* lpBuffer, UINT cb);
UINT _lwrite(HFILE hFile, const void* lpBuffer, UINT cb);
// Moves the file position; returns the new position or HFILE_ERROR.
LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin);
HFILE _lclose(HFILE hFile);
// Number of files opened through OpenFile and not yet closed, for leak checks.
std::size_t OpenFileCount();

// ---- debug output --------------------------------------------------------------------------------
// Writes the text to standard error as it is, adding nothing.
void OutputDebugString(LPCSTR lpOutputString);

// ---- private profile files -----------------------------------------------------------------------
// Simple "[section] key=value" files. Reading a missing file or key gives the default.
DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                              DWORD nSize, LPCSTR lpFileName);
UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName);
// Writes (or with a null value removes) a key; creates the file and its folder when needed. The file
// is replaced atomically, so a crash never leaves half a file.
BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);
