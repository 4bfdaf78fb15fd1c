// The packed bitmap block: one movable global block holding a 40-byte info header, the colour table
// (after the three colour masks when the compression is BI_BITFIELDS) and the bits, without gaps.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"

// The colour table's size is a 16-bit value; with the masks in front, this many entries fit.
inline constexpr WORD kMaxColorEntries = (0xFFFF - 3 * sizeof(DWORD)) / sizeof(RGBQUAD);

// Colour-table entries of a header of either form (a core header when its size field is 12): a
// nonzero biClrUsed, bounded by what the bit count can index and by kMaxColorEntries; otherwise 2,
// 4, 16 or 256 for 1, 2, 4 or 8 bits, and 0 for every other bit count.
WORD ColorCount(const void* lpHeader);
// Bytes of the colour table: 3 per entry after a core header, 4 after an info header, plus the
// three masks of BI_BITFIELDS.
WORD ColorTableBytes(const void* lpHeader);
// Bytes of the rows of an uncompressed picture: ((width x bits + 31) / 32) x 4 per row, over as
// many rows as the height says, whichever way they run. 0 for a width that is not positive.
std::uint64_t ImageBytes(const BITMAPINFOHEADER& header);

// Copies the block's 40-byte header into *lpHeader, filling in biSizeImage and biClrUsed where they
// are 0 (the block itself is not changed). FALSE for no block or one too small for a header.
BOOL CopyDibHeader(HGLOBAL hDib, BITMAPINFOHEADER* lpHeader);
// A device bitmap in the screen's format from the block, which stays the caller's; 0 when there is
// no screen context or the platform refuses the picture.
HBITMAP CreateDeviceBitmap(HGLOBAL hDib);
