// CreateDIBitmap: every depth and compression to the display format, pixel for pixel; what the
// data leaves undefined is black; what is not a picture is refused without a large allocation.
#include "platform/gdi/Gdi.h"
#include "tests/dib/BmpBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

using bmp::Picture;
using bmp::Px;
using bmp::Rgb;
using Rows = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t K = 0;  // black: a pixel the data does not define

// Converts through the bounded form from one heap block of exactly the packed size, so that a read
// past the header, table or bits is a sanitizer error.
class DibTest : public ::testing::Test {
protected:
    void SetUp() override { m_hdc = GetDC(nullptr); }
    // The check runs after every test, so a test that keeps a bitmap alive fails here even if its
    // own expectations held.
    void TearDown() override
    {
        ReleaseDC(nullptr, m_hdc);
        EXPECT_EQ(GdiObjectCount(), 0u);
    }

    // infoBytes/bitsBytes override how much of the packed block the call is allowed to see.
    std::vector<std::uint32_t> Convert(const bmp::File& f, std::optional<std::size_t> infoBytes = {},
                                       std::optional<std::size_t> bitsBytes = {}, bool* made = nullptr)
    {
        const bmp::Bytes packed = bmp::Packed(f);
        // By default the split falls right after the header and table, for example at 40 + 3 * 4 =
        // 52 with three colours. A smaller infoBytes cuts the table or the header short.
        const std::size_t info = infoBytes.value_or(40 + f.Table().size());
        // The bits get whatever follows the split. The minimum keeps the unsigned subtraction from
        // wrapping when infoBytes is larger than the whole packed block.
        const std::size_t bits = bitsBytes.value_or(packed.size() - std::min(info, packed.size()));
        auto block = std::make_unique<BYTE[]>(info + bits);
        // The copy stops at the shorter of the two sizes. If the overrides ask for more than was
        // packed, the rest of the block stays zero from make_unique.
        std::memcpy(block.get(), packed.data(), std::min(packed.size(), info + bits));
        const HBITMAP hbm = CreateDIBitmapBounded(m_hdc, reinterpret_cast<const BITMAPINFO*>(block.get()),
                                                  static_cast<DWORD>(info), CBM_INIT, block.get() + info,
                                                  static_cast<DWORD>(bits), DIB_RGB_COLORS);
        // Success is reported through its own flag, so that callers need not infer a refusal from
        // the returned pixels.
        if (made != nullptr) *made = hbm != nullptr;
        std::vector<std::uint32_t> px = bmp::PixelsOf(hbm);
        DeleteObject(hbm);
        return px;
    }

    // The flag starts as true, so the picture counts as refused only if Convert really stored
    // false in it.
    bool Refused(const bmp::File& f, std::optional<std::size_t> infoBytes = {})
    {
        bool made = true;
        Convert(f, infoBytes, {}, &made);
        return !made;
    }

    HDC m_hdc = nullptr;
};

// The factor 37 is odd, so the 256 possible entries all differ in red. Blue reaches 0 only at i
// 85, where red is 84, so no entry is black and a drawn pixel cannot be mistaken for K.
Rgb PaletteColour(int i) { return Rgb{static_cast<BYTE>(i * 37 + 11), static_cast<BYTE>(i * 91 + 5), static_cast<BYTE>(255 - i * 3)}; }

std::vector<Rgb> Palette(int n)
{
    std::vector<Rgb> p;
    for (int i = 0; i < n; ++i) p.push_back(PaletteColour(i));
    return p;
}

// Scales a channel of the given width to 0..255, rounded to the nearest value. In five bits 16
// gives (4080 + 15) / 31 = 132 and 31 gives 255. The shift needs bits below 32.
BYTE Scale(std::uint32_t v, int bits) { return static_cast<BYTE>((v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1)); }

// One picture of 5 x 3 pixels (an odd width, so every depth pads its rows) per depth: how its
// pixels are stored, and what they look like.
struct DepthCase {
    const char* name;
    WORD bitCount;
    DWORD compression;
    // Red, green and blue masks, then a fourth. They stay zero for the cases without bit fields.
    std::array<DWORD, 4> masks;
    // The raw value of a pixel as it is packed: a palette index or the channel bits. Row 0 is the
    // top row.
    std::function<std::uint32_t(int x, int y)> stored;
    // The display pixel expected at the same place, computed here independently of the converter.
    std::function<std::uint32_t(int x, int y)> shown;
};

// The lambdas capture by value because the returned cases call them long after the loop variables
// and locals here are gone.
std::vector<DepthCase> DepthCases()
{
    std::vector<DepthCase> cases;
    for (const WORD bits : {1, 2, 4, 8}) {
        const int n = 1 << bits;
        // The index stays below the table size: with n 2 the top row starts 1, 0, 1. At 8 bits the
        // largest index is 4 * 3 + 2 * 5 + 1 = 23.
        const auto index = [n](int x, int y) { return static_cast<std::uint32_t>((x * 3 + y * 5 + 1) % n); };
        cases.push_back({"indexed", bits, BI_RGB, {}, index, [index](int x, int y) { return PaletteColour(static_cast<int>(index(x, y))).Pixel(); }});
    }
    // 5-5-5 with full white at the top left: 31 in five bits is 255.
    const auto c555 = [](int x, int y) -> std::uint32_t {
        if (x == 0 && y == 0) return 0x7FFF;
        // Each channel steps at its own rate, so swapped or shifted channels show up. At x 1, y 0
        // the channels are 7, 5 and 1, which is 0x1CA1.
        return ((x * 7 + y * 3) % 32) << 10 | ((x * 5 + y * 11) % 32) << 5 | ((x + y * 13) % 32);
    };
    cases.push_back({"16-bit 5-5-5", 16, BI_RGB, {}, c555, [c555](int x, int y) {
                         const std::uint32_t v = c555(x, y);
                         return Px(Scale(v >> 10 & 31, 5), Scale(v >> 5 & 31, 5), Scale(v & 31, 5));
                     }});
    // Every channel stays within its byte over the 5 x 3 picture, so none spills into its
    // neighbour: the bottom right pixel is 200, 240, 119, or 0xC8F077.
    const auto rgb = [](int x, int y) -> std::uint32_t { return static_cast<std::uint32_t>(x * 50) << 16 | static_cast<std::uint32_t>(y * 120) << 8 | static_cast<std::uint32_t>(255 - x * y * 17); };
    const auto shownRgb = [rgb](int x, int y) { const std::uint32_t v = rgb(x, y); return Px(v >> 16 & 255, v >> 8 & 255, v & 255); };
    cases.push_back({"24-bit", 24, BI_RGB, {}, rgb, shownRgb});
    // The fourth byte is not part of the colour.
    const auto rgbx = [rgb](int x, int y) { return rgb(x, y) | 0xA5000000u; };
    cases.push_back({"32-bit", 32, BI_RGB, {}, rgbx, shownRgb});
    // These masks describe the same layout as the plain 32-bit case, so both must show the same
    // picture, and the 0xA5 byte lies outside all of them.
    cases.push_back({"32-bit fields 8-8-8", 32, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF, 0}, rgbx, shownRgb});
    return cases;
}

// Each depth is converted in both row orders and must give the same picture, because only the
// order of the rows in memory differs.
TEST_F(DibTest, EveryDepthBottomUpAndTopDownGivesThePicture)
{
    for (const DepthCase& c : DepthCases()) {
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bitCount) + (topDown ? " top-down" : " bottom-up"));
            // Both grids keep the top row first whatever the file's order is. PackRows is told
            // about the direction, so the expected picture needs no flipping.
            Rows stored(3, std::vector<std::uint32_t>(5)), shown = stored;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x) {
                    stored[y][x] = c.stored(x, y);
                    shown[y][x] = c.shown(x, y);
                }
            bmp::File f;
            f.width = 5;
            // A negative height marks the first stored row as the top one, and it has to agree
            // with the topDown flag given to PackRows below.
            f.height = topDown ? -3 : 3;
            f.bitCount = c.bitCount;
            f.compression = c.compression;
            f.masks = c.masks;
            if (c.bitCount <= 8) f.colours = Palette(1 << c.bitCount);
            f.bits = bmp::PackRows(stored, c.bitCount, topDown);
            EXPECT_EQ(Convert(f), Picture(shown));
        }
    }
}

// Each case is a single pixel whose channels are cut out by the masks and scaled to 0..255 by
// their own width. Widths from 1 to 32 bits appear, as does a zero mask, which gives 0 for its
// channel.
TEST_F(DibTest, BitfieldsTakeAnyContiguousMasksScaledExactly)
{
    // In the mixed 5-6-5 case red and blue are 1 of 31, which gives 8, and green is 32 of 63,
    // which gives 130. The 32-bit channel at 0x80000000 gives 128, and its product with 255 does
    // not fit in 32 bits. The 2-bit blue is 2 of 3, so 170.
    struct Case {
        const char* name;
        WORD bitCount;
        std::array<DWORD, 4> masks;
        std::uint32_t stored;
        std::uint32_t shown;
    } cases[] = {
        {"5-6-5 white", 16, {0xF800, 0x07E0, 0x001F}, 0xFFFF, Px(255, 255, 255)},
        {"5-6-5 mixed", 16, {0xF800, 0x07E0, 0x001F}, 0x0801 | 32 << 5, Px(8, 130, 8)},
        {"4-4-4 red lowest, alpha bits ignored", 16, {0x000F, 0x00F0, 0x0F00}, 0xF0A5, Px(85, 170, 0)},
        {"1-bit channels", 16, {0x0001, 0x0002, 0x0004}, 0x0005, Px(255, 0, 255)},
        {"zero blue mask", 16, {0x7C00, 0x03E0, 0}, 0x7FFF, Px(255, 255, 0)},
        {"10-10-10", 32, {0x3FF00000, 0x000FFC00, 0x000003FF}, 0x3FF00000u | 512u << 10 | 1u, Px(255, 128, 0)},
        {"red in the low byte", 32, {0x000000FF, 0x0000FF00, 0x00FF0000}, 0x00123456, Px(0x56, 0x34, 0x12)},
        {"one 32-bit channel", 32, {0xFFFFFFFF, 0, 0}, 0x80000000u, Px(128, 0, 0)},
        {"2-bit blue at the top", 32, {0x00FF0000, 0x0000FF00, 0xC0000000}, 0x80FF0000u, Px(255, 0, 170)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bmp::File f;
        f.width = 1;
        f.bitCount = c.bitCount;
        f.compression = BI_BITFIELDS;
        f.masks = c.masks;
        f.bits = bmp::PackRows({{c.stored}}, c.bitCount);
        EXPECT_EQ(Convert(f), std::vector<std::uint32_t>{c.shown});
    }
}

TEST_F(DibTest, RleRunsAbsoluteRunsDeltasAndLineEndsDrawWhereTheySayAndSkippedPixelsAreBlack)
{
    // No colour here is black, not even index 0, so a pixel drawn with index 0 can be told from
    // one that was skipped.
    const std::vector<Rgb> palette = {{10, 20, 30}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {1, 2, 3}, {9, 9, 9}};
    auto pal = [&](int i) { return palette[static_cast<std::size_t>(i)].Pixel(); };
    struct Case {
        const char* name;
        WORD bitCount;
        LONG width, height;
        bmp::Bytes stream;
        Rows shown;  // top row first
    };
    // For a positive height the stream starts at the bottom row, so the first row it draws is the
    // last one in shown. A run that meets the right edge is cut and does not wrap into the next
    // row: in the first case two pixels of the seven fit after x 3.
    const Case cases[] = {
        {"RLE8",
         8,
         5,
         4,
         {0x03, 0x01,                          // bottom row: three of 1
          0x00, 0x02, 0x01, 0x01,              // delta: one right, one row on
          0x01, 0x02,                          // one of 2 at x 4
          0x00, 0x00,                          // end of line
          0x00, 0x03, 0x03, 0x04, 0x00, 0x00,  // absolute 3, 4, 0 and a pad byte
          0x07, 0x04,                          // seven of 4, cut at the edge
          0x00, 0x00,                          // end of line
          0x02, 0x02,                          // two of 2
          0x00, 0x01,                          // end of bitmap
          0x05, 0x01},                         // after the end: ignored
         {{pal(2), pal(2), K, K, K}, {pal(3), pal(4), pal(0), pal(4), pal(4)}, {K, K, K, K, pal(2)}, {pal(1), pal(1), pal(1), K, K}}},
        {"RLE4",
         4,
         6,
         2,
         {0x05, 0x12,                    // five alternating 1, 2
          0x00, 0x00,                    // end of line
          0x00, 0x03, 0x34, 0x50,        // absolute 3, 4, 5 (two bytes, already even)
          0x00, 0x02, 0x02, 0x00,        // delta two right
          0x04, 0x66},                   // four of 6, one fits; the data ends without end-of-bitmap
         {{pal(3), pal(4), pal(5), K, K, pal(6)}, {pal(1), pal(2), pal(1), pal(2), pal(1), K}}},
        {"RLE8 delta below the last row ends the picture",
         8,
         2,
         2,
         {0x02, 0x01, 0x00, 0x02, 0x00, 0x09, 0x02, 0x02},
         {{K, K}, {pal(1), pal(1)}}},
        {"RLE8 absolute run cut short by the end of the data",
         8,
         4,
         1,
         {0x00, 0x04, 0x01, 0x02},
         {{pal(1), pal(2), K, K}}},
        {"RLE8 top-down",
         8,
         2,
         -2,
         {0x02, 0x01, 0x00, 0x00, 0x01, 0x03},
         {{pal(1), pal(1)}, {pal(3), K}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bmp::File f;
        f.width = c.width;
        f.height = c.height;
        f.bitCount = c.bitCount;
        f.compression = c.bitCount == 8 ? BI_RLE8 : BI_RLE4;
        f.colours = palette;
        f.bits = c.stream;
        // The decoder stops at the size in the header, so it must cover the whole stream,
        // including the bytes after an end-of-bitmap mark that are meant to be ignored.
        f.sizeImage = static_cast<DWORD>(c.stream.size());
        EXPECT_EQ(Convert(f), Picture(c.shown));
    }
}

// Only the first pair, one pixel of colour 1, lies within the two bytes declared. The second pair
// is in the buffer and would fill the row, so the black pixels show that the header's size is the
// limit.
TEST_F(DibTest, RleReadsNoMoreThanBiSizeImageSays)
{
    bmp::File f;
    f.width = 3;
    f.bitCount = 8;
    f.compression = BI_RLE8;
    f.colours = Palette(4);
    f.bits = {0x01, 0x01, 0x02, 0x02};
    f.sizeImage = 2;
    EXPECT_EQ(Convert(f), (std::vector<std::uint32_t>{PaletteColour(1).Pixel(), K, K}));
}

TEST_F(DibTest, PixelsTheDataDoesNotDefineAreBlack)
{
    {
        SCOPED_TRACE("index past a table of biClrUsed entries");
        bmp::File f;
        f.width = 3;
        f.bitCount = 8;
        // With two entries declared, index 1 is the last one with a colour. Indices 5 and 255 must
        // come out black instead of reading on into the bits.
        f.clrUsed = 2;
        f.colours = Palette(2);
        f.bits = bmp::PackRows({{1, 5, 255}}, 8);
        EXPECT_EQ(Convert(f), (std::vector<std::uint32_t>{PaletteColour(1).Pixel(), K, K}));
    }
    {
        SCOPED_TRACE("a colour table shorter than 2^bits, and a biClrUsed far beyond what is there");
        // Zero stands for the full 256 entries of an 8-bit picture, and 0xFFFFFFFF times 4 does
        // not fit in 32 bits. In both cases only the bytes present may decide how many entries
        // there are.
        for (const DWORD used : {0u, 0xFFFFFFFFu}) {
            bmp::File f;
            f.width = 3;
            f.bitCount = 8;
            f.clrUsed = used;
            f.colours = Palette(3);
            f.bits = bmp::PackRows({{2, 3, 200}}, 8);
            // The header part is 52 bytes, room for three entries, so index 2 still has a colour
            // while 3 and 200 have none.
            EXPECT_EQ(Convert(f, 40 + 3 * 4), (std::vector<std::uint32_t>{PaletteColour(2).Pixel(), K, K}));
        }
    }
    {
        SCOPED_TRACE("bits that end inside the second row");
        bmp::File f;
        f.width = 2;
        f.height = -3;
        f.bitCount = 24;
        f.bits = bmp::PackRows({{0x010203, 0x040506}, {0x0A0B0C, 0x0D0E0F}, {0xFFFFFF, 0xFFFFFF}}, 24, true);
        // A row is 6 bytes padded to 8, so 13 bytes hold the first row and five bytes of the
        // second. The pixel at x 1 lacks its last byte and is black as a whole, not partly
        // coloured.
        EXPECT_EQ(Convert(f, {}, 8 + 5), Picture({{Px(1, 2, 3), Px(4, 5, 6)}, {Px(10, 11, 12), K}, {K, K}}));
    }
    {
        SCOPED_TRACE("no bits at all");
        bmp::File f;
        f.width = 2;
        f.bitCount = 4;
        f.colours = Palette(16);
        // With a bit count of zero the picture is still made at its full size, and every pixel is
        // black.
        EXPECT_EQ(Convert(f, {}, 0), (std::vector<std::uint32_t>{K, K}));
    }
}

TEST_F(DibTest, WhatIsNotAConvertiblePictureIsRefused)
{
    struct Case {
        const char* name;
        // Applied to a valid 24-bit picture 2 pixels wide, so that what the case changes is the
        // reason for the refusal.
        std::function<void(bmp::File&)> change;
        // How many bytes of header and table the call may see. When empty, Convert uses all of
        // them.
        std::optional<std::size_t> infoBytes;
    };
    // The most negative height has no positive counterpart in 32 bits. The missing-masks case
    // shows 48 bytes, enough for two masks of three. The last case needs 2^30 + 2^16 bytes of
    // display pixels although its 1-bit rows take only 2 KiB each, so the limit must apply to the
    // result and not to the input.
    const Case cases[] = {
        {"core header", [](bmp::File& f) { f.headerSize = 12; }, {}},
        {"planes 0", [](bmp::File& f) { f.planes = 0; }, {}},
        {"width 0", [](bmp::File& f) { f.width = 0; }, {}},
        {"negative width", [](bmp::File& f) { f.width = -4; }, {}},
        {"height 0", [](bmp::File& f) { f.height = 0; }, {}},
        {"most negative height", [](bmp::File& f) { f.height = std::numeric_limits<LONG>::min(); }, {}},
        {"3 bits", [](bmp::File& f) { f.bitCount = 3; }, {}},
        {"64 bits", [](bmp::File& f) { f.bitCount = 64; }, {}},
        {"RLE8 at 4 bits", [](bmp::File& f) { f.bitCount = 4; f.compression = BI_RLE8; }, {}},
        {"RLE4 at 8 bits", [](bmp::File& f) { f.bitCount = 8; f.compression = BI_RLE4; }, {}},
        {"bit fields at 24 bits", [](bmp::File& f) { f.compression = BI_BITFIELDS; f.masks = {0xFF0000, 0xFF00, 0xFF}; }, {}},
        {"JPEG", [](bmp::File& f) { f.compression = 4; }, {}},
        {"unknown compression", [](bmp::File& f) { f.compression = 99; }, {}},
        {"non-contiguous mask", [](bmp::File& f) { f.bitCount = 16; f.compression = BI_BITFIELDS; f.masks = {0xF0F0, 0x0F00, 0x000F}; }, {}},
        {"16-bit mask past 16 bits", [](bmp::File& f) { f.bitCount = 16; f.compression = BI_BITFIELDS; f.masks = {0x1F0000, 0x7E0, 0x1F}; }, {}},
        {"masks missing", [](bmp::File& f) { f.bitCount = 32; f.compression = BI_BITFIELDS; }, std::size_t{40 + 8}},
        {"header cut short", [](bmp::File&) {}, std::size_t{39}},
        {"8 GiB of display pixels", [](bmp::File& f) { f.width = 1 << 16; f.height = 1 << 15; }, {}},
        {"a row wider than 32 bits can count", [](bmp::File& f) { f.width = std::numeric_limits<LONG>::max(); }, {}},
        {"just over 1 GiB of display pixels", [](bmp::File& f) { f.width = 1 << 14; f.height = -((1 << 14) + 1); f.bitCount = 1; f.colours = Palette(2); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new picture for each case, so no change carries over into the next one.
        bmp::File f;
        f.width = 2;
        f.bitCount = 24;
        c.change(f);
        EXPECT_TRUE(Refused(f, c.infoBytes));
    }
}

// The same header is offered each time, and what varies is the colour usage or the context:
// palette indices, no context, and a context that has already been deleted.
TEST_F(DibTest, RefusesPaletteIndicesAndContextsItDoesNotHave)
{
    bmp::File f;
    f.width = 1;
    const bmp::Bytes packed = bmp::Packed(f);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(packed.data());
    const BYTE* bits = packed.data() + 40;
    EXPECT_EQ(CreateDIBitmapBounded(m_hdc, info, 40, CBM_INIT, bits, 4, 1 /* palette indices */), nullptr);
    EXPECT_EQ(CreateDIBitmapBounded(nullptr, info, 40, CBM_INIT, bits, 4, DIB_RGB_COLORS), nullptr);
    // The handle was valid once, so a null check alone would not catch it.
    const HDC gone = CreateCompatibleDC(m_hdc);
    DeleteDC(gone);
    EXPECT_EQ(CreateDIBitmap(gone, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS), nullptr);
}

TEST_F(DibTest, TheUnboundedFormReadsWhatTheHeaderDescribes)
{
    bmp::File f;
    f.width = 2;
    f.height = 2;
    f.bitCount = 4;
    f.colours = Palette(3);
    // This form is given no sizes, so the table's length comes from here. Without it a 4-bit
    // picture would mean 16 entries, 64 bytes, where only 12 are present.
    f.clrUsed = 3;
    f.bits = bmp::PackRows({{0, 1}, {2, 1}}, 4);
    const bmp::Bytes packed = bmp::Packed(f);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(packed.data());
    // Header and bits apart, as a caller with its own buffers hands them over.
    const bmp::Bytes bits(packed.begin() + 40 + 3 * 4, packed.end());
    // The bits lie in a vector of their own, so the call must use the pointer it is given and
    // cannot rely on them following the table.
    const HBITMAP hbm = CreateDIBitmap(m_hdc, &info->bmiHeader, CBM_INIT, bits.data(), info, DIB_RGB_COLORS);
    const auto c = [](int i) { return PaletteColour(i).Pixel(); };
    EXPECT_EQ(bmp::PixelsOf(hbm), Picture({{c(0), c(1)}, {c(2), c(1)}}));
    DeleteObject(hbm);

    // Without CBM_INIT the bitmap has the header's size and is black.
    const HBITMAP blank = CreateDIBitmap(m_hdc, &info->bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS);
    EXPECT_EQ(bmp::PixelsOf(blank), (std::vector<std::uint32_t>(4, K)));
    DeleteObject(blank);

    // Compressed data without its size has no end that this form could trust.
    f.compression = BI_RLE4;
    f.sizeImage = 0;
    // The picture is packed again because the header has changed. The earlier pointer refers to
    // the first block, which still holds the uncompressed header.
    const bmp::Bytes rle = bmp::Packed(f);
    const auto* rleInfo = reinterpret_cast<const BITMAPINFO*>(rle.data());
    // The refusal must come from the zero size in the header, as real memory is passed for the
    // bits.
    EXPECT_EQ(CreateDIBitmap(m_hdc, &rleInfo->bmiHeader, CBM_INIT, bits.data(), rleInfo, DIB_RGB_COLORS), nullptr);
}

TEST_F(DibTest, TheResultIsADisplayFormatBitmap)
{
    bmp::File f;
    f.width = 3;
    f.height = 2;
    f.bitCount = 1;
    f.colours = {{0, 0, 0}, {255, 255, 255}};
    f.bits = bmp::PackRows({{1, 0, 1}, {0, 1, 0}}, 1);
    const bmp::Bytes packed = bmp::Packed(f);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(packed.data());
    // The header and two table entries of 4 bytes make 48, which is where the bits start.
    const HBITMAP hbm = CreateDIBitmapBounded(m_hdc, info, 48, CBM_INIT, packed.data() + 48,
                                              static_cast<DWORD>(packed.size() - 48), DIB_RGB_COLORS);
    BITMAP bm{};
    ASSERT_EQ(GetObject(hbm, sizeof bm, &bm), 14);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // The width in bytes belongs to the display format, 3 * 4 = 12, and not to the 1-bit source,
    // whose rows take 4 bytes.
    EXPECT_EQ(bm.bmWidthBytes, 12);
    DeleteObject(hbm);
}

}  // namespace
