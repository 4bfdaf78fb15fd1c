// Writing a device bitmap to an image file in a common format.
#pragma once

#include "platform/Windows.h"

// Writes the bitmap as a PNG file; FALSE when the bitmap is not one or the file cannot be written.
BOOL SaveBitmapAsPng(HBITMAP hBitmap, LPCSTR lpszFileName);
