// Writing a device bitmap to an image file in a common format.
#pragma once

#include "platform/Windows.h"

// Writes the bitmap as a PNG file; FALSE when the bitmap is not one or the file cannot be written.
BOOL SaveBitmapAsPng(HBITMAP hBitmap, LPCSTR lpszFileName);

// Writes the icon as a square PNG file of nSize pixels, scaled pixel by pixel (a desktop's icon
// theme wants several sizes of one small picture); FALSE when the icon is not one, the size is not
// a whole multiple of the icon's or the file cannot be written.
BOOL SaveIconAsPng(HICON hIcon, int nSize, LPCSTR lpszFileName);
