#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/ImageData.h"

#include "support/TempDir.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace sq {
namespace {

using test::TempDir;

// 3 x 2 pixels, every one different, so that any mix-up of rows, columns or channels shows.
const std::vector<std::uint8_t> kPixels = {
    255, 0,   0,   255, /**/ 0,  255, 0,  128, /**/ 0,  0,  255, 0,   // top row
    10,  20,  30,  40,  /**/ 50, 60,  70, 80,  /**/ 90, 99, 11,  255, // bottom row
};

class ImageDataTest : public ::testing::Test {
protected:
    TempDir tmp;
    AssetRoot root{tmp.Path()};
};

TEST_F(ImageDataTest, LoadsPngAsRgba8WithRowZeroAtTheTop)
{
    tmp.Write("pictures/grid.png", test::EncodePng(3, 2, kPixels));
    const ImageData image = ImageData::Load(root, "pictures/grid.png");
    ASSERT_EQ(image.Width(), 3);
    ASSERT_EQ(image.Height(), 2);
    EXPECT_EQ(image.Pixels(), kPixels);
    EXPECT_EQ(image.PixelAt(1, 0), glm::u8vec4(0, 255, 0, 128));
    EXPECT_EQ(image.PixelAt(2, 1), glm::u8vec4(90, 99, 11, 255));
    EXPECT_THROW(image.PixelAt(3, 0), std::out_of_range);
}

TEST_F(ImageDataTest, FillsAlphaForPicturesWithoutIt)
{
    const std::vector<std::uint8_t> rgb = {1, 2, 3, 4, 5, 6};
    tmp.Write("rgb.png", test::EncodePng(2, 1, rgb, 3));
    const ImageData image = ImageData::Load(root, "rgb.png");
    EXPECT_EQ(image.Pixels(), (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
}

// The game ships PNG only, so PNG is all it decodes: other formats (whose decoders took damaged
// files badly) are refused by their first bytes, naming what they are.
TEST_F(ImageDataTest, RefusesEveryFormatButPng)
{
    const std::vector<std::uint8_t> rgb(8 * 8 * 3, 100);
    struct Case {
        const char* path;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    auto text = [](const std::string& t) { return std::vector<std::uint8_t>(t.begin(), t.end()); };
    const Case cases[] = {
        {"flat.jpg", test::EncodeJpg(8, 8, rgb), "is a JPEG file; expected a PNG picture"},
        // A 16-bit PNM claiming a huge raster after a short header.
        {"deep.pgm", text("P5\n65535 65535\n65535\n\x01\x02"), "is a PNM file; expected a PNG picture"},
        {"anim.gif", text("GIF89a\x01\x00\x01\x00"), "is a GIF file"},
        {"old.bmp", text("BM\x3a\x00\x00\x00"), "is a BMP file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        tmp.Write(c.path, c.bytes);
        try {
            ImageData::Load(root, c.path);
            ADD_FAILURE() << "decoded " << c.path;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(std::string(c.path) + ": ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// A PNG's header is checked before anything is allocated; damage later in the file ends in a
// message, never a read past the data.
TEST_F(ImageDataTest, RefusesDamagedPngsBeforeDecoding)
{
    const std::vector<std::uint8_t> good = test::EncodePng(3, 2, kPixels);
    constexpr std::size_t kWidthAt = 16, kColourTypeAt = 25; // inside IHDR
    auto withHeader = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> png = good;
        std::copy(bytes.begin(), bytes.end(), png.begin() + static_cast<std::ptrdiff_t>(at));
        return png;
    };
    std::vector<std::uint8_t> scrambled = good;
    for (std::size_t i = 41; i < scrambled.size() - 12; ++i) scrambled[i] ^= 0x5a; // the image data
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"sides of 40000", withHeader(kWidthAt, {0, 0, 0x9c, 0x40, 0, 0, 0x9c, 0x40}), "40000 x 40000 pixels"},
        {"side of 4294967295", withHeader(kWidthAt, {0xff, 0xff, 0xff, 0xff}), "expected sides of 1 to 16384"},
        {"width 0", withHeader(kWidthAt, {0, 0, 0, 0}), "0 x 2 pixels"},
        {"colour type 5", withHeader(kColourTypeAt, {5}), "colour type 5"},
        {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20), "cut short"},
        {"scrambled image data", scrambled, "PNG is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ImageData::Decode(c.bytes, "pictures/bad.png");
            ADD_FAILURE() << "decoded " << c.name;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("pictures/bad.png: ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST_F(ImageDataTest, FlipVerticallySwapsRows)
{
    ImageData image(3, 2, kPixels);
    image.FlipVertically();
    EXPECT_EQ(image.PixelAt(0, 0), glm::u8vec4(10, 20, 30, 40));
    EXPECT_EQ(image.PixelAt(2, 1), glm::u8vec4(0, 0, 255, 0));
    image.FlipVertically();
    EXPECT_EQ(image.Pixels(), kPixels);

    std::vector<std::uint8_t> three = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    ImageData odd(1, 3, three);
    odd.FlipVertically();
    EXPECT_EQ(odd.Pixels(), (std::vector<std::uint8_t>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));
}

TEST_F(ImageDataTest, RefusesBadPicturesWithTheirPath)
{
    std::vector<std::uint8_t> truncated = test::EncodePng(3, 2, kPixels);
    truncated.resize(truncated.size() / 2);
    tmp.Write("text.png", "this is not a picture");
    tmp.Write("empty.png", "");
    tmp.Write("cut.png", truncated);
    const char* const paths[] = {"text.png", "empty.png", "cut.png", "missing.png"};
    for (const char* path : paths) {
        try {
            ImageData::Load(root, path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(std::string(path) + ": ", 0), 0u) << e.what();
            EXPECT_EQ(e.Path(), path);
        }
    }
}

// The header alone gives the sides, and is checked as decoding checks it; the pixels are not
// read, so a file cut after its header still tells its size.
TEST_F(ImageDataTest, ReadSizeTakesTheSidesFromTheHeader)
{
    std::vector<std::uint8_t> cut = test::EncodePng(3, 2, kPixels);
    cut.resize(40);
    tmp.Write("pictures/grid.png", test::EncodePng(3, 2, kPixels));
    tmp.Write("pictures/wide.png", test::EncodePng(7, 1, std::vector<std::uint8_t>(7 * 4, 9)));
    tmp.Write("pictures/cut.png", cut);
    tmp.Write("pictures/text.png", "this is not a picture");
    tmp.Write("pictures/flat.jpg", test::EncodeJpg(8, 8, std::vector<std::uint8_t>(8 * 8 * 3, 100)));
    const struct {
        const char* path;
        glm::ivec2 size;     // when it reads
        const char* reason;  // when it does not
    } cases[] = {
        {"pictures/grid.png", {3, 2}, nullptr},
        {"pictures/wide.png", {7, 1}, nullptr},
        {"pictures/cut.png", {3, 2}, nullptr},
        {"pictures/text.png", {}, "not a PNG"},
        {"pictures/flat.jpg", {}, "is a JPEG file"},
        {"pictures/missing.png", {}, "file not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (!c.reason) {
            EXPECT_EQ(ImageData::ReadSize(root, c.path), c.size);
            continue;
        }
        try {
            ImageData::ReadSize(root, c.path);
            ADD_FAILURE() << "read a size";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(ImageDataWrap, ChecksThePixelCount)
{
    EXPECT_THROW(ImageData(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
    EXPECT_THROW(ImageData(-1, 2, {}), std::invalid_argument);
    EXPECT_TRUE(ImageData().Empty());
    EXPECT_FALSE(ImageData(1, 1, {1, 2, 3, 4}).Empty());
}

} // namespace
} // namespace sq
