// Writing a device bitmap as a plain 24-bit .bmp file that any program reads.
#pragma once

#include "platform/Windows.h"

BOOL WriteBmp24(HBITMAP hBitmap, LPCSTR lpszFileName);
