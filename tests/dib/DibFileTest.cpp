// The bitmap file reader: the packed block it builds from each kind of file, the files it refuses
// before allocating anything large, the pictures that come out, and nothing left open or allocated.
#include "dib/DibFile.h"
#include "tests/dib/BmpBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

// Every read the reader makes, recorded through the linker's --wrap of _lread.
extern "C" UINT __real__Z6_lreadiPvj(HFILE, void*, UINT);
std::vector<UINT> g_reads;
extern "C" UINT __wrap__Z6_lreadiPvj(HFILE hFile, void* buffer, UINT count)
{
    g_reads.push_back(count);
    return __real__Z6_lreadiPvj(hFile, buffer, count);
}

namespace {

using bmp::Bytes;
using bmp::Rgb;

class DibFileTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = testsupport::MakeTempDir("dib"); }
    void TearDown() override
    {
        EXPECT_EQ(OpenFileCount(), 0u);
        EXPECT_EQ(GlobalBlockCount(), 0u);
        EXPECT_EQ(GdiObjectCount(), 0u);
        EXPECT_EQ(DeviceContextCount(), 0u);
    }

    std::string Write(const Bytes& bytes)
    {
        const std::string path = m_dir + "/" + std::to_string(m_files++) + ".bmp";
        testsupport::WriteFile(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
    std::string Write(const bmp::File& f) { return Write(f.Make()); }

    // The block's bytes; the block is freed.
    static Bytes Take(HGLOBAL hDib)
    {
        if (hDib == nullptr) return {};
        const auto* p = static_cast<const BYTE*>(GlobalLock(hDib));
        Bytes out(p, p + GlobalSize(hDib));
        GlobalUnlock(hDib);
        GlobalFree(hDib);
        return out;
    }

    // Whether the header stage alone refuses the file, before any block for the bits is sized.
    bool HeaderRefused(const std::string& path)
    {
        OFSTRUCT of;
        const HFILE f = OpenFile(path.c_str(), &of, OF_READ);
        const HGLOBAL h = ReadDibHeader(f);
        _lclose(f);
        Take(h);
        return h == nullptr;
    }

    std::string m_dir;
    int m_files = 0;
};

std::vector<Rgb> Palette(int n)
{
    std::vector<Rgb> p;
    for (int i = 0; i < n; ++i) p.push_back(Rgb{static_cast<BYTE>(i * 5 + 1), static_cast<BYTE>(i * 3 + 2), static_cast<BYTE>(255 - i)});
    return p;
}

Bytes Counting(std::size_t n, int from = 0)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<BYTE>(i * 7 + static_cast<std::size_t>(from));
    return b;
}

// The packed block that a file should become.
struct Block {
    LONG width = 1, height = 1;
    WORD planes = 1, bitCount = 24;
    DWORD compression = BI_RGB, sizeImage = 0;
    LONG pels = 2835;  // copied from an info header; 0 after a core header
    DWORD clrUsed = 0, clrImportant = 0;
    std::vector<DWORD> masks;
    std::vector<Rgb> colours;
    Bytes bits;

    Bytes Make() const
    {
        Bytes b;
        for (DWORD v : {DWORD{40}, static_cast<DWORD>(width), static_cast<DWORD>(height)}) bmp::Put32(b, v);
        bmp::Put16(b, planes);
        bmp::Put16(b, bitCount);
        for (DWORD v : {compression, sizeImage, static_cast<DWORD>(pels), static_cast<DWORD>(pels), clrUsed, clrImportant})
            bmp::Put32(b, v);
        for (DWORD m : masks) bmp::Put32(b, m);
        for (const Rgb& c : colours) b.insert(b.end(), {c.b, c.g, c.r, 0});
        b.insert(b.end(), bits.begin(), bits.end());
        return b;
    }
};

struct LayoutCase {
    const char* name;
    bmp::File file;
    Block block;
};

std::vector<LayoutCase> LayoutCases()
{
    std::vector<LayoutCase> cases;
    const Bytes mono = bmp::PackRows({{1, 0, 1}, {0, 1, 0}}, 1);
    bmp::File oneBit;
    oneBit.width = 3;
    oneBit.height = 2;
    oneBit.bitCount = 1;
    oneBit.colours = Palette(2);
    oneBit.bits = mono;
    Block oneBitBlock{3, 2, 1, 1, BI_RGB, 8, 2835, 2, 0, {}, Palette(2), mono};

    {
        auto f = oneBit;
        f.fileHeader = false;
        cases.push_back({"no file header: the bits follow the colour table", f, oneBitBlock});
    }
    {
        auto f = oneBit;
        f.offBits = 0;
        f.gap = {0xEE, 0xEE, 0xEE, 0xEE};
        Block b = oneBitBlock;
        b.bits = {0xEE, 0xEE, 0xEE, 0xEE, mono[0], mono[1], mono[2], mono[3]};
        cases.push_back({"bfOffBits 0: the bits follow the colour table, whatever they are", f, b});
    }
    {
        auto f = oneBit;
        f.gap = Bytes(37, 0xEE);
        cases.push_back({"bfOffBits past a gap: the bits are read from there", f, oneBitBlock});
    }
    for (const WORD bits : {1, 4, 8}) {
        // Enough rows that the file holds 40 bytes from its header on even at one bit.
        bmp::File f;
        f.headerSize = 12;
        f.width = 2;
        f.height = 8;
        f.bitCount = bits;
        f.colours = Palette(1 << bits);
        f.bits = Counting(32);
        cases.push_back({bits == 1 ? "core header, 1 bit" : bits == 4 ? "core header, 4 bits" : "core header, 8 bits", f,
                         Block{2, 8, 1, bits, BI_RGB, 32, 0, DWORD{1u} << bits, DWORD{1u} << bits, {}, Palette(1 << bits), Counting(32)}});
    }
    {
        bmp::File f;
        f.width = 2;
        f.bits = Counting(8);
        cases.push_back({"24 bits without biClrUsed: no colour table", f, Block{2, 1, 1, 24, BI_RGB, 8, 2835, 0, 0, {}, {}, Counting(8)}});
        f.clrUsed = 20;
        f.colours = Palette(20);
        f.offBits = 0;
        cases.push_back({"24 bits with biClrUsed 20: twenty entries, then the bits", f,
                         Block{2, 1, 1, 24, BI_RGB, 8, 2835, 20, 0, {}, Palette(20), Counting(8)}});
    }
    {
        bmp::File f;
        f.width = 3;
        f.height = 2;
        f.bits = Counting(24);
        cases.push_back({"biSizeImage 0, 3 x 2 at 24 bits: rows of 12 bytes, 24 in all", f,
                         Block{3, 2, 1, 24, BI_RGB, 24, 2835, 0, 0, {}, {}, Counting(24)}});
        f.height = -2;
        cases.push_back({"top-down rows count the same", f, Block{3, -2, 1, 24, BI_RGB, 24, 2835, 0, 0, {}, {}, Counting(24)}});
        f.height = 2;
        f.sizeImage = 30;
        f.bits = Counting(30);
        cases.push_back({"biSizeImage a little beyond the rows is read as it is", f,
                         Block{3, 2, 1, 24, BI_RGB, 30, 2835, 0, 0, {}, {}, Counting(30)}});
    }
    for (const DWORD size : {52u, 56u, 108u, 124u}) {
        bmp::File f;
        f.headerSize = size;
        f.width = 2;
        f.bitCount = 4;
        f.colours = Palette(16);
        f.bits = Counting(4);
        f.offBits = 0;
        cases.push_back({"a longer header form is read as the 40-byte one", f,
                         Block{2, 1, 1, 4, BI_RGB, 4, 2835, 16, 0, {}, Palette(16), Counting(4)}});
        f.bitCount = 16;
        f.compression = BI_BITFIELDS;
        f.masks = {0xF800, 0x07E0, 0x001F, 0xFFFF0000};
        f.colours = {};
        cases.push_back({"a longer header's masks follow the 40-byte header in the block", f,
                         Block{2, 1, 1, 16, BI_BITFIELDS, 4, 2835, 0, 0, {0xF800, 0x07E0, 0x001F}, {}, Counting(4)}});
    }
    {
        bmp::File f;
        f.width = 2;
        f.bitCount = 32;
        f.compression = BI_BITFIELDS;
        f.masks = {0xFF, 0xFF00, 0xFF0000};
        f.bits = Counting(8);
        f.offBits = 0;
        cases.push_back({"the 40-byte header's masks stay after it", f,
                         Block{2, 1, 1, 32, BI_BITFIELDS, 8, 2835, 0, 0, {0xFF, 0xFF00, 0xFF0000}, {}, Counting(8)}});
    }
    {
        bmp::File f;
        f.width = 4;
        f.height = 3;
        f.bitCount = 8;
        f.colours = Palette(256);
        f.bits = Counting(5);
        Bytes bits = Counting(5);
        bits.resize(12, 0);
        cases.push_back({"bits that end early leave the rest zero", f, Block{4, 3, 1, 8, BI_RGB, 12, 2835, 256, 0, {}, Palette(256), bits}});
        f.compression = BI_RLE8;
        f.sizeImage = 2 * 12 + 2 * 3 + 0x10000;
        bits.resize(f.sizeImage, 0);
        cases.push_back({"RLE as long as an encoder may write, and some", f,
                         Block{4, 3, 1, 8, BI_RLE8, f.sizeImage, 2835, 256, 0, {}, Palette(256), bits}});
    }
    {
        bmp::File f;
        f.width = 4;
        f.bitCount = 8;
        f.clrUsed = 300;
        f.colours = Palette(300);
        f.offBits = 0;
        f.bits = Counting(4);
        const auto kept = std::vector<Rgb>(f.colours.begin(), f.colours.begin() + 256);
        cases.push_back({"biClrUsed 300 at 8 bits: 256 entries kept, the bits after all 300", f,
                         Block{4, 1, 1, 8, BI_RGB, 4, 2835, 256, 0, {}, kept, Counting(4)}});
    }
    return cases;
}

TEST_F(DibFileTest, EachKindOfFileBecomesTheBlockItDescribes)
{
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(std::string(c.name) + " (header size " + std::to_string(c.file.headerSize) + ")");
        EXPECT_EQ(Take(ReadPackedDib(Write(c.file).c_str())), c.block.Make());
    }
}

TEST_F(DibFileTest, FilesThatAreNotReadableBitmapsAreRefusedAtTheHeader)
{
    struct Case {
        const char* name;
        std::function<void(bmp::File&)> change;
    };
    const Case cases[] = {
        {"header size 64", [](bmp::File& f) { f.headerSize = 64; }},
        {"header size 66", [](bmp::File& f) { f.headerSize = 66; }},
        {"header size 16", [](bmp::File& f) { f.headerSize = 16; }},
        {"header size 0", [](bmp::File& f) { f.headerSize = 0; }},
        {"header size 40 + 64 Ki: judged by all 32 bits", [](bmp::File& f) { f.headerSize = 0x10028; }},
        {"width 0", [](bmp::File& f) { f.width = 0; }},
        {"negative width", [](bmp::File& f) { f.width = -3; }},
        {"height 0", [](bmp::File& f) { f.height = 0; }},
        {"most negative height", [](bmp::File& f) { f.height = std::numeric_limits<LONG>::min(); }},
        {"60000 bits a pixel", [](bmp::File& f) { f.width = 256; f.height = 256; f.bitCount = 60000; }},
        {"100000 x 100000 at 24 bits", [](bmp::File& f) { f.width = 100000; f.height = 100000; }},
        {"width x bits wraps 32 bits", [](bmp::File& f) { f.width = 0x40000000; f.bitCount = 32; }},
        {"bits over 1 GiB", [](bmp::File& f) { f.width = 20000; f.height = 20000; }},
        {"small bits, but a display bitmap over 1 GiB", [](bmp::File& f) { f.width = 65536; f.height = 65537; f.bitCount = 1; }},
        {"biSizeImage far beyond the rows", [](bmp::File& f) { f.sizeImage = 0x7FFFFFFF; }},
        {"biSizeImage just past twice the rows and 64 KiB", [](bmp::File& f) { f.sizeImage = 2 * 8 + 0x10000 + 1; }},
        {"compressed biSizeImage over 1 GiB", [](bmp::File& f) { f.bitCount = 8; f.compression = BI_RLE8; f.sizeImage = 0x40000001; }},
        {"RLE longer than any encoder writes", [](bmp::File& f) { f.bitCount = 4; f.compression = BI_RLE4; f.sizeImage = 2 * 2 + 2 + 0x10000 + 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bmp::File f;
        f.width = 2;
        f.bits = Counting(8);
        c.change(f);
        const std::string path = Write(f);
        EXPECT_TRUE(HeaderRefused(path));
        EXPECT_EQ(ReadPackedDib(path.c_str()), nullptr);
        EXPECT_EQ(BitmapFromFile(path.c_str()), nullptr);
    }
}

TEST_F(DibFileTest, FilesTooShortForTheirHeadersAndFilesThatCannotBeOpenedGiveZero)
{
    bmp::File core;
    core.headerSize = 12;
    core.width = 2;
    core.bitCount = 1;
    core.colours = Palette(2);
    core.bits = Counting(4);
    const Bytes coreBytes = core.Make();  // 22 bytes after the file header
    bmp::File plain;
    plain.fileHeader = false;
    const Bytes info = plain.Make();
    const std::string paths[] = {
        Write(Bytes(13, 'B')),
        Write(Bytes(info.begin(), info.begin() + 39)),
        Write(coreBytes),
        m_dir + "/missing.bmp",
        m_dir,
        "",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadPackedDib(path.c_str()), nullptr);
        EXPECT_EQ(BitmapFromFile(path.c_str()), nullptr);
    }
    EXPECT_EQ(BitmapFromFile(nullptr), nullptr);
}

TEST_F(DibFileTest, AbsurdColourCountsAreBoundedToWhatTheBitCountCanIndex)
{
    struct Case {
        const char* name;
        WORD bitCount;
        DWORD clrUsed;
        DWORD kept;
    } cases[] = {
        {"all 32 bits set, at 8 bits", 8, 0xFFFFFFFF, 256},
        {"17 at 4 bits", 4, 17, 16},
        {"beyond the 16-bit table, at 24 bits: not its low 16 bits", 24, 0x10005, kMaxColorEntries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bmp::File f;
        f.width = 4;
        f.bitCount = c.bitCount;
        f.clrUsed = c.clrUsed;
        f.colours = Palette(2);
        f.bits = Counting(16);
        const Bytes block = Take(ReadPackedDib(Write(f).c_str()));
        ASSERT_GE(block.size(), 40u);
        BITMAPINFOHEADER bi;
        std::memcpy(&bi, block.data(), sizeof bi);
        EXPECT_EQ(bi.biClrUsed, c.kept);
        EXPECT_EQ(block.size(), 40 + 4 * c.kept + bi.biSizeImage);
        // The bits still come from bfOffBits.
        EXPECT_EQ(Bytes(block.end() - bi.biSizeImage, block.end()), Bytes(f.bits.begin(), f.bits.begin() + bi.biSizeImage));
    }
}

TEST_F(DibFileTest, BitsOfMoreThan64KiBAreReadCompletelyIn32767BytePieces)
{
    bmp::File f;
    f.width = 1000;
    f.height = 34;  // 3000 bytes a row, 102000 in all
    f.bits = Counting(102000);
    const std::string path = Write(f);
    g_reads.clear();
    const Bytes block = Take(ReadPackedDib(path.c_str()));
    ASSERT_EQ(block.size(), 40u + 102000);
    EXPECT_EQ(Bytes(block.begin() + 40, block.end()), f.bits);
    // File header, info header, then the bits.
    EXPECT_EQ(g_reads, (std::vector<UINT>{14, 40, 32767, 32767, 32767, 102000 - 3 * 32767}));
}

TEST_F(DibFileTest, ReadChunkedReturnsTheCountOrZeroAndKeepsWhatItRead)
{
    const Bytes content = Counting(40000);
    const std::string path = Write(content);
    struct Case {
        DWORD count;
        DWORD result;
        std::vector<UINT> reads;
    } cases[] = {
        {0, 0, {0}},
        {32767, 32767, {32767}},
        {32768, 32768, {32767, 1}},
        {40000, 40000, {32767, 7233}},
        {40001, 0, {32767, 7234}},
        {70000, 0, {32767, 32767}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        OFSTRUCT of;
        const HFILE file = OpenFile(path.c_str(), &of, OF_READ);
        Bytes buffer(c.count, 0);
        g_reads.clear();
        EXPECT_EQ(ReadChunked(file, buffer.data(), c.count), c.result);
        EXPECT_EQ(g_reads, c.reads);
        const std::size_t got = std::min<std::size_t>(c.count, content.size());
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(got)), Bytes(content.begin(), content.begin() + static_cast<long>(got)));
        _lclose(file);
    }
}

// The reader grows its header block to the picture's size: past 2 MiB the block moves to mapped
// pages, and must keep its bytes and clear the new ones all the same.
TEST_F(DibFileTest, ABlockGrownPastTwoMiBKeepsItsBytesAndTheNewOnesAreZero)
{
    const HGLOBAL h = GlobalAlloc(GHND, 1000);
    std::memset(GlobalLock(h), 0xAB, 1000);
    GlobalUnlock(h);
    for (const DWORD size : {3u << 20, 5u << 20, 1500u, 1000u}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(GlobalReAlloc(h, size, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
        ASSERT_EQ(GlobalSize(h), size);
        const auto* p = static_cast<const BYTE*>(GlobalLock(h));
        EXPECT_EQ(std::count(p, p + 1000, 0xAB), 1000);
        EXPECT_EQ(static_cast<DWORD>(std::count(p + 1000, p + size, 0)), size - 1000);
        GlobalUnlock(h);
    }
    GlobalFree(h);
}

TEST_F(DibFileTest, ColorCountAndColorTableBytesFollowTheHeaderForm)
{
    const auto info = [](WORD bitCount, DWORD clrUsed, DWORD compression = BI_RGB) {
        BITMAPINFOHEADER bi{};
        bi.biSize = 40;
        bi.biBitCount = bitCount;
        bi.biClrUsed = clrUsed;
        bi.biCompression = compression;
        return bi;
    };
    const auto core = [](WORD bitCount) {
        BITMAPCOREHEADER bc{};
        bc.bcSize = 12;
        bc.bcBitCount = bitCount;
        return bc;
    };
    struct Case {
        const char* name;
        std::function<std::pair<WORD, WORD>()> counts;  // ColorCount, ColorTableBytes
        WORD colours, bytes;
    };
    const auto of = [](const auto& header) { return std::pair<WORD, WORD>{ColorCount(&header), ColorTableBytes(&header)}; };
    const Case cases[] = {
        {"core 1 bit", [&] { return of(core(1)); }, 2, 6},
        {"core 4 bits", [&] { return of(core(4)); }, 16, 48},
        {"core 8 bits", [&] { return of(core(8)); }, 256, 768},
        {"core 24 bits", [&] { return of(core(24)); }, 0, 0},
        {"info 1 bit", [&] { return of(info(1, 0)); }, 2, 8},
        {"info 2 bits", [&] { return of(info(2, 0)); }, 4, 16},
        {"info 8 bits", [&] { return of(info(8, 0)); }, 256, 1024},
        {"info 16 bits", [&] { return of(info(16, 0)); }, 0, 0},
        {"info 24 bits, 20 used", [&] { return of(info(24, 20)); }, 20, 80},
        {"info 8 bits, 300 used", [&] { return of(info(8, 300)); }, 256, 1024},
        {"info 1 bit, 2^32 - 1 used", [&] { return of(info(1, 0xFFFFFFFF)); }, 2, 8},
        {"info 32 bits, 2^16 + 5 used", [&] { return of(info(32, 0x10005)); }, kMaxColorEntries, static_cast<WORD>(4 * kMaxColorEntries)},
        {"bit fields: the masks", [&] { return of(info(16, 0, BI_BITFIELDS)); }, 0, 12},
        {"bit fields with the most entries still fit 16 bits", [&] { return of(info(32, 0xFFFFFFFF, BI_BITFIELDS)); }, kMaxColorEntries, 0xFFFF - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.counts(), (std::pair<WORD, WORD>{c.colours, c.bytes}));
    }
}

TEST_F(DibFileTest, CopyDibHeaderFillsInTheCopyAndLeavesTheBlock)
{
    EXPECT_FALSE(CopyDibHeader(nullptr, nullptr));
    BITMAPINFOHEADER out{};
    const HGLOBAL small = GlobalAlloc(GHND, 39);
    EXPECT_FALSE(CopyDibHeader(small, &out));
    GlobalFree(small);

    const HGLOBAL h = GlobalAlloc(GHND, 40);
    BITMAPINFOHEADER bi{};
    bi.biSize = 40;
    bi.biWidth = 3;
    bi.biHeight = -2;
    bi.biBitCount = 4;
    std::memcpy(GlobalLock(h), &bi, sizeof bi);
    GlobalUnlock(h);
    ASSERT_TRUE(CopyDibHeader(h, &out));
    EXPECT_EQ(out.biSizeImage, 8u);
    EXPECT_EQ(out.biClrUsed, 16u);
    BITMAPINFOHEADER inBlock;
    std::memcpy(&inBlock, GlobalLock(h), sizeof inBlock);
    GlobalUnlock(h);
    EXPECT_EQ(inBlock.biSizeImage, 0u);
    EXPECT_EQ(inBlock.biClrUsed, 0u);
    GlobalFree(h);
    EXPECT_EQ(CreateDeviceBitmap(nullptr), nullptr);
}

// From the file to the picture on screen, for the header forms and encodings of everyday files.
TEST_F(DibFileTest, BitmapFromFileShowsThePicture)
{
    using bmp::Px;
    const std::vector<Rgb> four = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    struct Case {
        const char* name;
        bmp::File file;
        std::vector<std::uint32_t> shown;  // top row first
    };
    std::vector<Case> cases;
    {
        bmp::File f;
        f.headerSize = 12;
        f.width = 3;
        f.height = 2;
        f.bitCount = 4;
        f.colours = four;
        f.colours.resize(16);
        f.bits = bmp::PackRows({{0, 1, 2}, {3, 3, 0}}, 4);
        cases.push_back({"core header, 4 bits", f, bmp::Picture({{four[0].Pixel(), four[1].Pixel(), four[2].Pixel()}, {four[3].Pixel(), four[3].Pixel(), four[0].Pixel()}})});
    }
    {
        bmp::File f;
        f.headerSize = 124;
        f.width = 2;
        f.height = -2;
        f.bitCount = 16;
        f.compression = BI_BITFIELDS;
        f.masks = {0xF800, 0x07E0, 0x001F, 0};
        f.bits = bmp::PackRows({{0xFFFF, 0xF800}, {0x07E0, 0x0000}}, 16, true);
        cases.push_back({"124-byte header, 5-6-5, top-down", f, bmp::Picture({{Px(255, 255, 255), Px(255, 0, 0)}, {Px(0, 255, 0), 0}})});
    }
    {
        bmp::File f;
        f.headerSize = 108;
        f.width = 2;
        f.height = 2;
        f.bits = bmp::PackRows({{0x102030, 0x405060}, {0x708090, 0xA0B0C0}}, 24);
        cases.push_back({"108-byte header, 24 bits", f, bmp::Picture({{Px(0x10, 0x20, 0x30), Px(0x40, 0x50, 0x60)}, {Px(0x70, 0x80, 0x90), Px(0xA0, 0xB0, 0xC0)}})});
    }
    {
        bmp::File f;
        f.width = 4;
        f.height = 2;
        f.bitCount = 8;
        f.compression = BI_RLE8;
        f.colours = four;
        f.bits = {0x04, 0x02, 0x00, 0x00, 0x02, 0x01, 0x00, 0x01};
        f.sizeImage = static_cast<DWORD>(f.bits.size());
        f.gap = {0, 0};
        const auto c = [&](int i) { return four[static_cast<std::size_t>(i)].Pixel(); };
        cases.push_back({"RLE8 at bfOffBits", f, bmp::Picture({{c(1), c(1), 0, 0}, {c(2), c(2), c(2), c(2)}})});
    }
    {
        // Missing bytes are zero, and zero is an index like any other.
        bmp::File f;
        f.width = 2;
        f.height = -2;
        f.bitCount = 8;
        f.colours = four;
        f.bits = {3, 3, 0, 0, 1};
        cases.push_back({"bits that end early show colour 0", f, bmp::Picture({{four[3].Pixel(), four[3].Pixel()}, {four[1].Pixel(), four[0].Pixel()}})});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HBITMAP hbm = BitmapFromFile(Write(c.file).c_str());
        EXPECT_EQ(bmp::PixelsOf(hbm), c.shown);
        DeleteObject(hbm);
    }
}

TEST_F(DibFileTest, APictureThePlatformRefusesGivesZeroAndFreesTheBlock)
{
    for (const auto& [bitCount, compression] : {std::pair<WORD, DWORD>{3, BI_RGB}, {24, 4 /* JPEG */}, {16, BI_RLE8}}) {
        SCOPED_TRACE(bitCount);
        bmp::File f;
        f.width = 2;
        f.bitCount = bitCount;
        f.compression = compression;
        f.bits = Counting(8);
        EXPECT_EQ(BitmapFromFile(Write(f).c_str()), nullptr);
    }
}

}  // namespace
