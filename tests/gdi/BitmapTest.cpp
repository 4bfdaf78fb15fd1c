// Device bitmaps and device contexts: formats, the 14-byte description, bits in and out, and the
// rules of selection and deletion that keep every object accounted for.
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Each format goes through a full round: create from bits, describe, read the bits back, delete.
// The object count at the end shows that nothing was left over.
TEST(Bitmap, CreateBitmapMakesMonochromeAndDisplayFormatsAndDescribesThem)
{
    struct Case {
        int width, height;
        UINT bitsPixel;
        int widthBytes;
    } cases[] = {
        {1, 1, 1, 2},    // monochrome rows are padded to 16 bits
        {16, 3, 1, 2},
        {17, 2, 1, 4},
        {3, 2, 32, 12},  // display rows: 4 bytes a pixel, no padding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.bitsPixel));
        // The buffer covers whole padded rows, 4 * 2 = 8 bytes for the 17 x 2 monochrome case, so
        // the padding has to come back unchanged too.
        const std::vector<BYTE> bits(static_cast<std::size_t>(c.widthBytes * c.height), 0x5A);
        const HBITMAP hbm = CreateBitmap(c.width, c.height, 1, c.bitsPixel, bits.data());
        ASSERT_NE(hbm, nullptr);
        BITMAP bm{};
        // One byte less than the 14-byte description must give 0, not a description cut short.
        EXPECT_EQ(GetObject(hbm, 13, &bm), 0);
        ASSERT_EQ(GetObject(hbm, sizeof bm, &bm), 14);
        EXPECT_EQ(bm.bmType, 0);
        EXPECT_EQ(bm.bmWidth, c.width);
        EXPECT_EQ(bm.bmHeight, c.height);
        EXPECT_EQ(bm.bmWidthBytes, c.widthBytes);
        EXPECT_EQ(bm.bmPlanes, 1);
        EXPECT_EQ(bm.bmBitsPixel, c.bitsPixel);
        const DWORD pointer = bm.bmBits;  // a copy: the packed field is not aligned
        EXPECT_EQ(pointer, 0u);
        // The buffer is 8 bytes larger than the bitmap, so the returned count must be what was
        // copied and not what was asked for.
        std::vector<BYTE> back(bits.size() + 8, 0);
        EXPECT_EQ(GetBitmapBits(hbm, static_cast<LONG>(back.size()), back.data()), static_cast<LONG>(bits.size()));
        EXPECT_EQ(std::vector<BYTE>(back.begin(), back.begin() + static_cast<long>(bits.size())), bits);
        EXPECT_TRUE(DeleteObject(hbm));
    }
    EXPECT_EQ(GdiObjectCount(), 0u);
}

// The size cases aim at arithmetic that wraps. A row of 2147483647 display pixels needs 8589934588
// bytes, which does not fit in 32 bits, and eight monochrome rows of 256 MiB make 2 GiB, one more
// than a signed 32-bit count can hold.
TEST(Bitmap, CreateBitmapRefusesFormatsAndSizesItDoesNotMake)
{
    struct Case {
        const char* name;
        int width, height;
        UINT planes, bitsPixel;
    } cases[] = {
        {"no width", 0, 1, 1, 32},
        {"no height", 1, 0, 1, 32},
        {"negative width", -1, 1, 1, 1},
        {"two planes", 1, 1, 2, 1},
        {"8 bits", 1, 1, 1, 8},
        {"24 bits", 1, 1, 1, 24},
        {"a row that overflows 32 bits", std::numeric_limits<int>::max(), 1, 1, 32},
        {"monochrome rows of 256 MiB, 8 of them", std::numeric_limits<int>::max(), 8, 1, 1},
        {"more than 1 GiB", 40000, 40000, 1, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No bits are passed, so the refusal can rest only on the format and the size. The count
        // after the loop shows that a refused call leaves no object behind.
        EXPECT_EQ(CreateBitmap(c.width, c.height, c.planes, c.bitsPixel, nullptr), nullptr);
    }
    EXPECT_EQ(GdiObjectCount(), 0u);
}

TEST(Bitmap, ANewBitmapIsBlackWhateverItsSize)
{
    // Small bitmaps come from the heap, large ones from mapped pages; both start black.
    for (const int side : {3, 1024}) {
        SCOPED_TRACE(side);
        const HBITMAP hbm = CreateBitmap(side, side, 1, 32, nullptr);
        // The buffer starts as 0xCC, so a zero byte in it must have been written by the read. At
        // side 1024 it is 4 MiB.
        std::vector<BYTE> bits(static_cast<std::size_t>(side) * side * 4, 0xCC);
        ASSERT_EQ(GetBitmapBits(hbm, static_cast<LONG>(bits.size()), bits.data()), static_cast<LONG>(bits.size()));
        EXPECT_EQ(std::count(bits.begin(), bits.end(), 0), static_cast<long>(bits.size()));
        DeleteObject(hbm);
    }
}

TEST(Bitmap, SetBitmapBitsCopiesNoMoreThanTheBitmapHolds)
{
    const HBITMAP hbm = CreateBitmap(2, 1, 1, 32, nullptr);
    const std::vector<BYTE> in(12, 0xEE);
    // Two display pixels are 8 bytes. Of the 12 offered only 8 are taken, and the return value
    // says so.
    EXPECT_EQ(SetBitmapBits(hbm, static_cast<DWORD>(in.size()), in.data()), 8);
    std::vector<BYTE> out(4, 0);
    // A read may ask for less than the bitmap holds, here the first pixel of two.
    EXPECT_EQ(GetBitmapBits(hbm, 4, out.data()), 4);
    EXPECT_EQ(out, std::vector<BYTE>(4, 0xEE));
    // A null bitmap and a count of zero both copy nothing and return 0.
    EXPECT_EQ(SetBitmapBits(nullptr, 4, in.data()), 0);
    EXPECT_EQ(GetBitmapBits(hbm, 0, out.data()), 0);
    DeleteObject(hbm);
}

TEST(DeviceContext, AMemoryContextStartsWithAOneByOneMonochromeBitmap)
{
    const HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    const HDC mem = CreateCompatibleDC(screen);
    ASSERT_NE(mem, nullptr);

    // Compatible with what it holds: monochrome until a display bitmap is selected.
    const HBITMAP mono = CreateCompatibleBitmap(mem, 4, 4);
    BITMAP bm{};
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    const HBITMAP colour = CreateCompatibleBitmap(screen, 4, 4);
    GetObject(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);

    // Selecting returns the bitmap that was there before, which is the only way this test gets
    // hold of the context's initial one.
    const HGDIOBJ original = SelectObject(mem, colour);
    ASSERT_NE(original, nullptr);
    GetObject(original, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // The same call on the same context now gives 32 bits, because the format follows the bitmap
    // selected at that moment.
    const HBITMAP alsoColour = CreateCompatibleBitmap(mem, 2, 2);
    GetObject(alsoColour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);

    ReleaseDC(nullptr, screen);
    // The colour bitmap is still selected in mem, and a selected bitmap cannot be deleted, so the
    // context has to go before the loop deletes the bitmaps. The initial bitmap is not deleted
    // here, yet the count must return to zero.
    DeleteDC(mem);
    for (HBITMAP h : {mono, colour, alsoColour}) EXPECT_TRUE(DeleteObject(h));
    EXPECT_EQ(GdiObjectCount(), 0u);
    EXPECT_EQ(DeviceContextCount(), 0u);
}

// The calls build on each other and their order matters: the bitmap is held by the first context,
// refused by the second, and can be deleted only once the first context is gone.
TEST(DeviceContext, ABitmapLivesInOneContextAndCannotBeDeletedThere)
{
    const HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(CreateDC("PRINTER", nullptr, nullptr, nullptr), nullptr);
    const HDC a = CreateCompatibleDC(display);
    const HDC b = CreateCompatibleDC(display);
    const HBITMAP hbm = CreateCompatibleBitmap(display, 2, 2);

    EXPECT_EQ(SelectObject(display, hbm), nullptr);  // only memory contexts take bitmaps
    EXPECT_NE(SelectObject(a, hbm), nullptr);
    EXPECT_EQ(SelectObject(b, hbm), nullptr);
    EXPECT_FALSE(DeleteObject(hbm));
    // Deleting the context releases the bitmap without deleting it, so the next DeleteObject
    // succeeds and the one after it finds nothing left to delete.
    EXPECT_TRUE(DeleteDC(a));
    EXPECT_TRUE(DeleteObject(hbm));
    EXPECT_FALSE(DeleteObject(hbm));

    EXPECT_TRUE(DeleteDC(b));
    EXPECT_TRUE(DeleteDC(display));
    // A second delete of the same context must report failure and leave the counts alone.
    EXPECT_FALSE(DeleteDC(display));
    EXPECT_EQ(GdiObjectCount(), 0u);
    EXPECT_EQ(DeviceContextCount(), 0u);
}

}  // namespace
