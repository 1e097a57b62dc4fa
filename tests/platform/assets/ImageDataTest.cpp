#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/ImageData.h"

#include "support/TempDir.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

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

TEST_F(ImageDataTest, LoadsJpeg)
{
    const int side = 8;
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < side * side; ++i) {
        rgb.insert(rgb.end(), {200, 100, 50});
    }
    tmp.Write("flat.jpg", test::EncodeJpg(side, side, rgb));
    const ImageData image = ImageData::Load(root, "flat.jpg");
    ASSERT_EQ(image.Width(), side);
    ASSERT_EQ(image.Height(), side);
    const glm::u8vec4 p = image.PixelAt(4, 4);
    const int kJpegTolerance = 3; // lossy, but a flat colour at top quality stays close
    EXPECT_LE(std::abs(p.r - 200), kJpegTolerance);
    EXPECT_LE(std::abs(p.g - 100), kJpegTolerance);
    EXPECT_LE(std::abs(p.b - 50), kJpegTolerance);
    EXPECT_EQ(p.a, 255);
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

TEST(ImageDataWrap, ChecksThePixelCount)
{
    EXPECT_THROW(ImageData(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
    EXPECT_THROW(ImageData(-1, 2, {}), std::invalid_argument);
    EXPECT_TRUE(ImageData().Empty());
    EXPECT_FALSE(ImageData(1, 1, {1, 2, 3, 4}).Empty());
}

} // namespace
} // namespace sq
