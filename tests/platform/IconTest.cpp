// Icon files decoded by the platform's own conversion, checked against the toolkit's reader.
#include "platform/user/Window.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

void Put16(Bytes& b, unsigned v) { b.insert(b.end(), {BYTE(v), BYTE(v >> 8)}); }
void Put32(Bytes& b, std::uint32_t v) { b.insert(b.end(), {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}); }

// A one-entry icon file around `image` (header, colour table, colour rows, mask rows).
Bytes IconFile(int width, const Bytes& image)
{
    Bytes f;
    Put16(f, 0);
    Put16(f, 1);
    Put16(f, 1);
    f.insert(f.end(), {BYTE(width), BYTE(width), 0, 0});
    Put16(f, 1);
    Put16(f, 0);
    Put32(f, static_cast<std::uint32_t>(image.size()));
    Put32(f, 22);
    f.insert(f.end(), image.begin(), image.end());
    return f;
}

Bytes Header(int width, int height, int bitCount)
{
    Bytes h;
    Put32(h, 40);
    Put32(h, static_cast<std::uint32_t>(width));
    Put32(h, static_cast<std::uint32_t>(height));
    Put16(h, 1);
    Put16(h, static_cast<unsigned>(bitCount));
    Put32(h, 0);  // uncompressed
    for (int i = 0; i < 5; ++i) Put32(h, 0);
    return h;
}

// 2 x 2, 4 bits: entry 1 red, entry 2 blue; bottom row red, blue; top row blue, red. The mask
// makes the top row's right pixel transparent.
Bytes FourBitImage()
{
    Bytes b = Header(2, 4, 4);
    for (int i = 0; i < 16; ++i) Put32(b, i == 1 ? 0x00FF0000 : i == 2 ? 0x000000FF : 0);
    b.insert(b.end(), {0x12, 0, 0, 0, 0x21, 0, 0, 0});      // colour rows, bottom-up
    b.insert(b.end(), {0x00, 0, 0, 0, 0x40, 0, 0, 0});      // mask rows, bottom-up
    return b;
}

TEST(Icons, TheProgramsIconMatchesTheToolkitsReader)
{
    const char* src = std::getenv("ZELMAR_SOURCE_DIR");
    const std::string file = testsupport::ReadFile(std::string(src != nullptr ? src : ".") + "/res/zelmar.ico");
    ASSERT_FALSE(file.empty());
    const Bytes bytes(file.begin(), file.end());
    QImage reference;
    ASSERT_TRUE(reference.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "ICO"));
    reference = reference.convertToFormat(QImage::Format_ARGB32);
    const QImage ours = platform::user::DecodeIcon(bytes);
    ASSERT_EQ(ours.size(), reference.size());
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y), b = reference.pixel(x, y);
            // Fully transparent pixels may differ in their colour bits.
            if (qAlpha(a) == 0 && qAlpha(b) == 0) continue;
            ASSERT_EQ(a, b) << "at " << x << "," << y;
        }
}

TEST(Icons, ColoursRowsAndMaskOfASmallIcon)
{
    const QImage image = platform::user::DecodeIcon(IconFile(2, FourBitImage()));
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 255, 255));  // top row: blue, then the masked pixel
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);
    EXPECT_EQ(image.pixel(0, 1), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgba(0, 0, 255, 255));
}

TEST(Icons, WhatTheConversionDoesNotCoverIsANullImage)
{
    const Bytes good = IconFile(2, FourBitImage());
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes thirtyTwo = Header(2, 4, 32);
    thirtyTwo.resize(thirtyTwo.size() + 2 * 2 * 4 + 2 * 4, 0);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.resize(60, 0);
    Bytes oddHeight = FourBitImage();
    oddHeight[8] = 3;
    Bytes pastTheEnd = good;
    pastTheEnd[18] = 0xF0;  // the entry's offset
    Bytes notAnIcon = good;
    notAnIcon[2] = 2;  // a cursor file
    const Case cases[] = {
        {"empty", {}},
        {"missing its last mask byte", truncated},
        {"32 bits", IconFile(2, thirtyTwo)},
        {"a compressed entry", IconFile(2, png)},
        {"an odd height", IconFile(2, oddHeight)},
        {"an entry past the end", pastTheEnd},
        {"not an icon", notAnIcon},
    };
    for (const Case& c : cases) EXPECT_TRUE(platform::user::DecodeIcon(c.file).isNull()) << c.what;
}

}  // namespace
