// Writes the fuzz targets' seed corpus, made with the tests' own BMP builder: one small picture of
// each header form, depth and compression. usage: make_fuzz_seeds file|block FOLDER
#include "tests/dib/BmpBuilder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The casts keep the low byte, so larger indices wrap instead of failing: at i 15 red is 600,
// stored as 88, and green is -195, stored as 61.
std::vector<bmp::Rgb> Palette(int n)
{
    std::vector<bmp::Rgb> p;
    for (int i = 0; i < n; ++i) p.push_back({static_cast<BYTE>(i * 40), static_cast<BYTE>(255 - i * 30), static_cast<BYTE>(i * 90)});
    return p;
}

// Each entry pairs a file's base name with its picture. All start as the same 5 x 3 picture from
// add, and a callback then turns it into the special form.
std::vector<std::pair<std::string, bmp::File>> Pictures()
{
    std::vector<std::pair<std::string, bmp::File>> out;
    const auto add = [&](std::string name, WORD bitCount, DWORD compression, auto&& change) {
        bmp::File f;
        f.width = 5;
        f.height = 3;
        f.bitCount = bitCount;
        f.compression = compression;
        // The table stops at 16 colours, so an 8-bit picture has pixel values beyond its table: at
        // x 1, y 0 the value is 166.
        if (bitCount <= 8) f.colours = Palette(1 << std::min<int>(bitCount, 4));
        std::vector<std::vector<std::uint32_t>> rows(3, std::vector<std::uint32_t>(5));
        // The remainder keeps each value within the depth, for example below 16 at 4 bits.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) rows[y][x] = static_cast<std::uint32_t>((x + y * 3) * 0x1F3A5 + 1) % (bitCount >= 32 ? 0xFFFFFFFFu : (1u << std::min<int>(bitCount, 24)));
        f.bits = bmp::PackRows(rows, bitCount);
        // The callback runs after the defaults and the packing, so it can replace anything, as the
        // RLE pictures do with the bits.
        change(f);
        out.emplace_back(std::move(name), std::move(f));
    };
    const auto none = [](bmp::File&) {};
    for (const WORD bits : {1, 2, 4, 8, 16, 24, 32}) add("rgb" + std::to_string(bits), bits, BI_RGB, none);
    add("core4", 4, BI_RGB, [](bmp::File& f) { f.headerSize = 12; f.colours = Palette(16); });
    add("core8-topless", 8, BI_RGB, [](bmp::File& f) { f.headerSize = 12; f.fileHeader = false; f.colours = Palette(4); });
    add("topdown24", 24, BI_RGB, [](bmp::File& f) { f.height = -3; });
    add("v5-565", 16, BI_BITFIELDS, [](bmp::File& f) { f.headerSize = 124; f.masks = {0xF800, 0x07E0, 0x001F, 0}; });
    add("v4-8", 8, BI_RGB, [](bmp::File& f) { f.headerSize = 108; f.offBits = 0; });
    add("fields32", 32, BI_BITFIELDS, [](bmp::File& f) { f.masks = {0x3FF00000, 0x000FFC00, 0x000003FF}; });
    // Three of 1, a delta to x 4 one row on, then an absolute run of 2, 3, 1 that crosses the
    // right edge at 5, with a pad byte. After the line end come two of 2 and the end of the
    // bitmap.
    add("rle8", 8, BI_RLE8, [](bmp::File& f) {
        f.bits = {0x03, 0x01, 0x00, 0x02, 0x01, 0x01, 0x00, 0x03, 0x02, 0x03, 0x01, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0x01};
        f.sizeImage = static_cast<DWORD>(f.bits.size());
    });
    add("rle4", 4, BI_RLE4, [](bmp::File& f) {
        f.bits = {0x05, 0x12, 0x00, 0x00, 0x00, 0x03, 0x34, 0x50, 0x00, 0x02, 0x01, 0x00, 0x04, 0x66, 0x00, 0x01};
        f.sizeImage = static_cast<DWORD>(f.bits.size());
    });
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::string(argv[1]) != "file" && std::string(argv[1]) != "block")) {
        std::fprintf(stderr, "usage: %s file|block FOLDER\n", argv[0]);
        return 2;
    }
    const bool block = std::string(argv[1]) == "block";
    for (const auto& [name, f] : Pictures()) {
        bmp::Bytes bytes;
        if (block) {
            // The block form is for a plain 40-byte header, so the core, V4 and V5 pictures give
            // no seed here.
            if (f.headerSize != 40) continue;
            // Two bytes of split, then the header and table, then the bits.
            const bmp::Bytes packed = bmp::Packed(f);
            // With 16 colours this is 40 + 64 = 104, written low byte first as 0x68, 0x00, which
            // is how the block target reads its split.
            const std::size_t info = 40 + f.Table().size();
            bytes = {static_cast<BYTE>(info), static_cast<BYTE>(info >> 8)};
            bytes.insert(bytes.end(), packed.begin(), packed.end());
        } else {
            bytes = f.Make();
        }
        const std::string path = std::string(argv[2]) + "/" + name + (block ? ".dib" : ".bmp");
        FILE* out = std::fopen(path.c_str(), "wb");
        // The close is checked as well, because buffered bytes may reach the disk only then and a
        // full disk would show up there.
        if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
