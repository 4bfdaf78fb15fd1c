// StretchBlt: copies, box-filtered shrinking, nearest-pixel enlarging, mirroring, monochrome on
// either side, clipping, and window contexts drawing into the window's surface.
#include "platform/gdi/GdiObjects.h"
#include "tests/dib/BmpBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using bmp::Px;

// A memory context holding a display bitmap of the given pixels (top row first).
class Canvas {
public:
    // The pixel list must be empty, which leaves the bitmap black, or hold width * height entries,
    // since CreateBitmap gets only a pointer. The previously selected bitmap is kept for the
    // destructor to put back.
    Canvas(int width, int height, const std::vector<std::uint32_t>& pixels = {}, UINT bitsPixel = 32)
        : m_width(width), m_height(height)
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(width, height, 1, bitsPixel, pixels.empty() ? nullptr : pixels.data());
        m_old = SelectObject(m_dc, m_bitmap);
    }
    // The old bitmap goes back first, because a bitmap still selected in a context cannot be
    // deleted.
    ~Canvas()
    {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    // The object owns its context and bitmap, and a copy would delete both a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    std::vector<std::uint32_t> Pixels() const { return bmp::PixelsOf(m_bitmap); }
    // Reads the whole bitmap for one pixel, which is fine for a few checks. The position must lie
    // inside the bitmap, as nothing here checks it.
    std::uint32_t At(int x, int y) const { return Pixels()[static_cast<std::size_t>(y * m_width + x)]; }

private:
    int m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

// Distinct colours, one per pixel.
std::vector<std::uint32_t> Numbered(int width, int height)
{
    std::vector<std::uint32_t> px;
    // Red and green hold the low and high byte of the index, so pixel 256 is 0, 1, 7 and colours
    // stay distinct up to 65536 pixels. The constant blue of 7 keeps them apart from black and
    // from kMark.
    for (int i = 0; i < width * height; ++i) px.push_back(Px(static_cast<BYTE>(i), static_cast<BYTE>(i >> 8), 7));
    return px;
}

// Destinations are filled with this colour beforehand, so a pixel that still has it was not drawn.
constexpr std::uint32_t kMark = Px(1, 2, 3);

TEST(StretchBlt, SameSizeCopiesExactly)
{
    const auto px = Numbered(3, 2);
    Canvas src(3, 2, px), dst(3, 2);
    EXPECT_TRUE(StretchBlt(dst.dc(), 0, 0, 3, 2, src.dc(), 0, 0, 3, 2, SRCCOPY));
    EXPECT_EQ(dst.Pixels(), px);
}

TEST(StretchBlt, ShrinkingAveragesEverySourcePixel)
{
    // Fine black and white stripes: every other column. Sampling would give black or white;
    // the picture is grey.
    std::vector<std::uint32_t> stripes;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) stripes.push_back(x % 2 == 0 ? Px(255, 255, 255) : Px(0, 0, 0));
    Canvas src(40, 30, stripes), dst(4, 3);
    // Each result pixel covers 10 x 10 source pixels, half of them white, so the mean is 127.5 and
    // rounds up to 128.
    EXPECT_TRUE(StretchBlt(dst.dc(), 0, 0, 4, 3, src.dc(), 0, 0, 40, 30, SRCCOPY));
    EXPECT_EQ(dst.Pixels(), std::vector<std::uint32_t>(12, Px(128, 128, 128)));

    // 5 columns into 2: the spans are 2 and 3 pixels, and each is averaged with rounding.
    Canvas row(5, 1, {Px(10, 0, 0), Px(20, 0, 0), Px(0, 30, 0), Px(0, 60, 0), Px(0, 91, 3)}), two(2, 1);
    // The first span gives (10 + 20) / 2 = 15 in red. The second gives 181 / 3 = 60.3, so 60, in
    // green and 3 / 3 = 1 in blue.
    EXPECT_TRUE(StretchBlt(two.dc(), 0, 0, 2, 1, row.dc(), 0, 0, 5, 1, SRCCOPY));
    EXPECT_EQ(two.Pixels(), (std::vector<std::uint32_t>{Px(15, 0, 0), Px(0, 60, 1)}));
}

TEST(StretchBlt, EnlargingFillsTheFrameWithWholeCopiesOfEachPixel)
{
    // 32 x 16 into 72 x 78: each source column becomes 2 or 3 columns, each row 4 or 5 rows,
    // in order, and the frame is filled to its edges.
    const auto px = Numbered(32, 16);
    Canvas src(32, 16, px), dst(80, 80, std::vector<std::uint32_t>(80 * 80, kMark));
    EXPECT_TRUE(StretchBlt(dst.dc(), 4, 1, 72, 78, src.dc(), 0, 0, 32, 16, SRCCOPY));
    const auto out = dst.Pixels();
    // Which source pixel each pixel of the frame shows.
    std::vector<int> sourceColumn, sourceRow;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const std::uint32_t p = out[static_cast<std::size_t>(y * 80 + x)];
            // The frame covers columns 4 to 75 and rows 1 to 78. The assertion works both ways:
            // nothing outside it may change and nothing inside may stay unpainted.
            const bool inFrame = x >= 4 && x < 76 && y >= 1 && y < 79;
            ASSERT_EQ(p == kMark, !inFrame) << x << "," << y;
            // The colours are unique, so a pixel's colour gives its source index, and with it the
            // column as i % 32 and the row as i / 32.
            const auto i = static_cast<int>(std::find(px.begin(), px.end(), p) - px.begin());
            // One line of the frame is enough for each direction: its top row for the columns and
            // its left column for the rows.
            if (y == 1 && inFrame) sourceColumn.push_back(i % 32);
            if (x == 4 && inFrame) sourceRow.push_back(i / 32);
        }
    // Sorted order rules out mirroring and jumps, the number of different sources shows that none
    // was dropped, and the counts allow just two neighbouring sizes. For columns 72 / 32 = 2.25
    // means 2 or 3, and for rows 78 / 16 = 4.875 means 4 or 5.
    const auto wholeCopiesInOrder = [](const std::vector<int>& seq, int sources, int fewest) {
        std::map<int, int> copies;
        for (int s : seq) ++copies[s];
        EXPECT_TRUE(std::is_sorted(seq.begin(), seq.end()));
        EXPECT_EQ(copies.size(), static_cast<std::size_t>(sources));
        for (const auto& [s, n] : copies) EXPECT_TRUE(n == fewest || n == fewest + 1) << s << ": " << n;
    };
    wholeCopiesInOrder(sourceColumn, 32, 2);
    wholeCopiesInOrder(sourceRow, 16, 4);
}

TEST(StretchBlt, ExtentsOfOppositeSignsMirror)
{
    Canvas src(3, 1, {Px(1, 0, 0), Px(2, 0, 0), Px(3, 0, 0)}), dst(3, 1);
    // Starting at 3 with an extent of -3 covers columns 2, 1 and 0, so the first source pixel
    // lands in column 2.
    EXPECT_TRUE(StretchBlt(dst.dc(), 3, 0, -3, 1, src.dc(), 0, 0, 3, 1, SRCCOPY));
    EXPECT_EQ(dst.Pixels(), (std::vector<std::uint32_t>{Px(3, 0, 0), Px(2, 0, 0), Px(1, 0, 0)}));
}

TEST(StretchBlt, MonochromeReadsAsBlackAndWhiteAndTakesLightAsWhite)
{
    // A 2 x 2 checkerboard, rows padded to 16 bits: 10.. / 01..
    const std::vector<BYTE> checker = {0x80, 0, 0x40, 0};
    const HDC monoDc = CreateCompatibleDC(nullptr);
    const HBITMAP mono = CreateBitmap(2, 2, 1, 1, checker.data());
    const HGDIOBJ old = SelectObject(monoDc, mono);

    Canvas same(2, 2), grey(1, 1);
    // A set bit reads as white and a clear bit as black, so the top row 10 becomes white, black.
    EXPECT_TRUE(StretchBlt(same.dc(), 0, 0, 2, 2, monoDc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(same.Pixels(), (std::vector<std::uint32_t>{Px(255, 255, 255), 0, 0, Px(255, 255, 255)}));
    // Shrinking averages monochrome pixels as grey levels too: two white of four give 127.5,
    // rounded to 128.
    EXPECT_TRUE(StretchBlt(grey.dc(), 0, 0, 1, 1, monoDc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(grey.Pixels(), std::vector<std::uint32_t>{Px(128, 128, 128)});

    Canvas colours(2, 2, {Px(200, 200, 200), Px(90, 90, 90), Px(255, 0, 0), Px(255, 255, 0)});
    // In the other direction each colour becomes one bit by its lightness. Light grey and yellow
    // count as white, dark grey and pure red as black, which gives the rows 10 and 01.
    EXPECT_TRUE(StretchBlt(monoDc, 0, 0, 2, 2, colours.dc(), 0, 0, 2, 2, SRCCOPY));
    std::vector<BYTE> bits(4, 0);
    GetBitmapBits(mono, 4, bits.data());
    EXPECT_EQ(bits, (std::vector<BYTE>{0x80, 0, 0x40, 0}));

    SelectObject(monoDc, old);
    DeleteDC(monoDc);
    DeleteObject(mono);
}

TEST(StretchBlt, PartsOutsideEitherBitmapAreNotDrawn)
{
    const auto px = Numbered(2, 2);
    Canvas src(2, 2, px), dst(3, 3, std::vector<std::uint32_t>(9, kMark));
    // One pixel off the destination's left and top edges.
    EXPECT_TRUE(StretchBlt(dst.dc(), -1, -1, 2, 2, src.dc(), 0, 0, 2, 2, SRCCOPY));
    // The source's bottom right pixel is the only one that falls inside the destination.
    EXPECT_EQ(dst.At(0, 0), px[3]);
    EXPECT_EQ(dst.At(1, 0), kMark);
    // A source rectangle reaching past the source's right edge leaves that column alone.
    Canvas dst2(3, 1, std::vector<std::uint32_t>(3, kMark));
    // Source columns 1 to 3 are asked for and only column 1 exists. The scale stays one to one, so
    // the columns without a source keep their mark and the existing one is not widened.
    EXPECT_TRUE(StretchBlt(dst2.dc(), 0, 0, 3, 1, src.dc(), 1, 0, 3, 1, SRCCOPY));
    EXPECT_EQ(dst2.Pixels(), (std::vector<std::uint32_t>{px[1], kMark, kMark}));
}

TEST(StretchBlt, CopyingWithinOneBitmapReadsTheOriginal)
{
    const auto px = Numbered(4, 1);
    Canvas c(4, 1, px);
    // Source and destination overlap by two pixels. Copying left to right in place would read
    // pixels already overwritten and spread px[0] over the whole row.
    EXPECT_TRUE(StretchBlt(c.dc(), 1, 0, 3, 1, c.dc(), 0, 0, 3, 1, SRCCOPY));
    EXPECT_EQ(c.Pixels(), (std::vector<std::uint32_t>{px[0], px[0], px[1], px[2]}));
}

TEST(StretchBlt, RefusesWhatItCannotDo)
{
    Canvas a(2, 2), b(2, 2);
    // SRCCOPY is the only raster operation these tests see accepted. The lines below refuse a zero
    // extent on either side and a null destination.
    EXPECT_FALSE(StretchBlt(a.dc(), 0, 0, 2, 2, b.dc(), 0, 0, 2, 2, 0x00EE0086 /* SRCPAINT */));
    EXPECT_FALSE(StretchBlt(a.dc(), 0, 0, 0, 2, b.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_FALSE(StretchBlt(a.dc(), 0, 0, 2, 2, b.dc(), 0, 0, 2, 0, SRCCOPY));
    EXPECT_FALSE(StretchBlt(nullptr, 0, 0, 2, 2, b.dc(), 0, 0, 2, 2, SRCCOPY));
    const HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // A display context has no pixels to read, so it fails as a source, while as a destination the
    // call succeeds and draws nowhere.
    EXPECT_FALSE(StretchBlt(a.dc(), 0, 0, 2, 2, display, 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(StretchBlt(display, 0, 0, 2, 2, a.dc(), 0, 0, 2, 2, SRCCOPY));  // draws into nothing
    DeleteDC(display);
}

// A window context draws into the surface that the window system supplies and tells it what changed.
HBITMAP g_surface = nullptr;
// The hook lambdas capture nothing, so they reach the surface and this record of window and
// rectangle through globals.
std::vector<std::pair<HWND, RECT>> g_changes;

TEST(StretchBlt, AWindowContextDrawsIntoTheWindowsSurfaceAndReportsTheChange)
{
    // The handle is an arbitrary value and not a real window. The hooks supply the surface
    // whatever handle they get.
    const HWND window = reinterpret_cast<HWND>(0x1234);
    g_surface = CreateBitmap(4, 4, 1, 32, nullptr);
    platform::gdi::SetSurfaceHooks({[](HWND) { return g_surface; },
                                    [](HWND h, const RECT& r) { g_changes.emplace_back(h, r); }, nullptr});
    Canvas src(2, 2, std::vector<std::uint32_t>(4, Px(9, 8, 7)));
    const HDC dc = GetDC(window);
    // The frame spans columns 2 to 5 and rows 1 to 4, which reaches past the 4 x 4 surface on the
    // right and at the bottom.
    EXPECT_TRUE(StretchBlt(dc, 2, 1, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
    ReleaseDC(window, dc);

    const auto out = bmp::PixelsOf(g_surface);
    EXPECT_EQ(out[1 * 4 + 2], Px(9, 8, 7));
    EXPECT_EQ(out[1 * 4 + 1], 0u);
    // One drawing call gives one report, and its rectangle is clipped to the surface: 2, 1, 4, 4
    // instead of 2, 1, 6, 5, with right and bottom exclusive.
    ASSERT_EQ(g_changes.size(), 1u);
    EXPECT_EQ(g_changes[0].first, window);
    const RECT r = g_changes[0].second;
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{2, 1, 4, 4}));
    // The hooks are process-wide, so they are cleared before the surface is deleted. Otherwise a
    // later window context could be handed a bitmap that no longer exists.
    platform::gdi::SetSurfaceHooks({});
    DeleteObject(g_surface);
}

}  // namespace
