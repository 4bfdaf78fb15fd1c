// The bitmap file reader: a .bmp file (with or without its 14-byte file header; a 12-byte core
// header, or a 40-byte info header or one of the longer forms that extend it) becomes a packed
// bitmap block and then a device bitmap in the screen's format. Every failure is a 0 result, with
// every file closed and every block freed.
#pragma once

#include "dib/PackedDib.h"

// A device bitmap from the named file, or 0.
HBITMAP BitmapFromFile(LPCSTR lpszFileName);
// The packed bitmap block of the named file, or 0; the caller frees it. Bits that the file does not
// hold are zero.
HGLOBAL ReadPackedDib(LPCSTR lpszFileName);
// A new block holding the 40-byte header (and masks) and the colour table read from the open file,
// which is left positioned at the bits; or 0.
HGLOBAL ReadDibHeader(HFILE hFile);
// Reads dwCount bytes in pieces of 32767 bytes; returns dwCount, or 0 when any piece comes short.
// Bytes read before a short piece stay where they were written.
DWORD ReadChunked(HFILE hFile, void* lpBuffer, DWORD dwCount);
