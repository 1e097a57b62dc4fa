#include "platform/assets/ImageData.h"

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"

// The one place that decodes pictures. The game ships PNG only, so PNG is all it reads, through
// libpng's simplified reader (it does its own error recovery: a damaged file ends in a message,
// never in a jump through our frames). The header is checked by hand first, so a file that claims
// huge sides is refused before anything is allocated.
#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

namespace sq {

namespace {

constexpr int kChannels = 4; // RGBA8 for every picture, whatever the file stores

// Larger than any texture a phone GPU takes (GLES 3.0 guarantees 2048, phones stop at 16384); a
// header claiming more is broken or hostile, and decoding it would allocate gigabytes.
constexpr std::uint32_t kMaxImageSidePx = 16384;
// Pixels of the largest picture decoded at all (256 MiB of RGBA8): a 16384 x 16384 header alone
// must not make us allocate a gigabyte.
constexpr std::uint64_t kMaxImagePixels = 8192ull * 8192ull;

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kIhdrEnd = 8 + 4 + 4 + 13; // signature, chunk length, "IHDR", IHDR data

std::uint32_t BigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool StartsWith(std::span<const std::uint8_t> bytes, const char* magic, std::size_t length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

// What a file that is not a PNG looks like, for the message.
std::string OtherFormat(std::span<const std::uint8_t> bytes)
{
    if (StartsWith(bytes, "\xff\xd8\xff", 3)) return "a JPEG";
    if (StartsWith(bytes, "GIF8", 4)) return "a GIF";
    if (StartsWith(bytes, "BM", 2)) return "a BMP";
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7') return "a PNM";
    return "not a PNG";
}

// Checks the signature and the IHDR chunk; throws AssetError naming what is wrong.
void CheckPngHeader(std::span<const std::uint8_t> encoded, std::string_view shownAs)
{
    if (encoded.size() < kPngSignature.size() ||
        !std::equal(kPngSignature.begin(), kPngSignature.end(), encoded.begin())) {
        throw AssetError(shownAs, "is " + OtherFormat(encoded) + " file; expected a PNG picture (the game reads PNG only)");
    }
    if (encoded.size() < kIhdrEnd + 4) {
        throw AssetError(shownAs, "PNG is cut short before the end of its header; expected a complete PNG file");
    }
    const std::uint8_t* ihdr = encoded.data() + kPngSignature.size();
    if (BigEndian32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) {
        throw AssetError(shownAs, "PNG does not start with a 13-byte IHDR chunk; expected a valid PNG header");
    }
    const std::uint32_t width = BigEndian32(ihdr + 8);
    const std::uint32_t height = BigEndian32(ihdr + 12);
    const unsigned bitDepth = ihdr[16];
    const unsigned colorType = ihdr[17];
    if (width == 0 || height == 0 || width > kMaxImageSidePx || height > kMaxImageSidePx ||
        std::uint64_t{width} * height > kMaxImagePixels) {
        throw AssetError(shownAs, "picture is " + std::to_string(width) + " x " + std::to_string(height) +
                                      " pixels; expected sides of 1 to " + std::to_string(kMaxImageSidePx) +
                                      " and at most " + std::to_string(kMaxImagePixels) + " pixels");
    }
    // Colour type and bit depth pairs a PNG may have (grey, RGB, palette, grey+alpha, RGBA).
    bool depthOk = false;
    switch (colorType) {
    case 0: depthOk = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16; break;
    case 3: depthOk = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8; break;
    case 2:
    case 4:
    case 6: depthOk = bitDepth == 8 || bitDepth == 16; break;
    default: break;
    }
    if (!depthOk) {
        throw AssetError(shownAs, "PNG has colour type " + std::to_string(colorType) + " at " +
                                      std::to_string(bitDepth) + " bits; expected a valid PNG colour type and depth");
    }
}

// Frees libpng's reader on every way out.
struct PngImage {
    png_image image{};
    PngImage()
    {
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

} // namespace

ImageData::ImageData(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba))
{
    // Tests pixels_, because rgba has already been moved from. Negative sides are refused before
    // the casts, which would wrap them to huge values. A 2 x 3 picture needs 24 bytes.
    if (width < 0 || height < 0 ||
        pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels) {
        throw std::invalid_argument("ImageData: expected width * height * 4 bytes of RGBA8 pixels");
    }
}

glm::ivec2 ImageData::ReadSize(const AssetRoot& root, std::string_view path)
{
    const std::vector<std::uint8_t> encoded = root.ReadBytes(path);
    CheckPngHeader(encoded, path);
    const std::uint8_t* ihdr = encoded.data() + kPngSignature.size();
    return {static_cast<int>(BigEndian32(ihdr + 8)), static_cast<int>(BigEndian32(ihdr + 12))};
}

ImageData ImageData::Load(const AssetRoot& root, std::string_view path)
{
    const std::vector<std::uint8_t> encoded = root.ReadBytes(path);
    return Decode(encoded, path);
}

ImageData ImageData::Decode(std::span<const std::uint8_t> encoded, std::string_view shownAs)
{
    if (encoded.empty()) {
        throw AssetError(shownAs, "picture is empty; expected a PNG file");
    }
    CheckPngHeader(encoded, shownAs);

    PngImage png;
    if (png_image_begin_read_from_memory(&png.image, encoded.data(), encoded.size()) == 0) {
        throw AssetError(shownAs, std::string("PNG is damaged (") + png.image.message + "); expected a complete PNG file");
    }
    // libpng read the same header; a disagreement would mean our check looked at other bytes.
    if (png.image.width == 0 || png.image.height == 0 || png.image.width > kMaxImageSidePx ||
        png.image.height > kMaxImageSidePx) {
        throw AssetError(shownAs, "PNG header gives sides out of range; expected a valid PNG header");
    }
    png.image.format = PNG_FORMAT_RGBA;
    const int width = static_cast<int>(png.image.width);
    const int height = static_cast<int>(png.image.height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels);
    const png_int_32 rowStride = static_cast<png_int_32>(width * kChannels);
    if (png_image_finish_read(&png.image, nullptr, pixels.data(), rowStride, nullptr) == 0) {
        throw AssetError(shownAs, std::string("PNG is damaged (") + png.image.message + "); expected a complete PNG file");
    }
    return ImageData(width, height, std::move(pixels));
}

glm::u8vec4 ImageData::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("ImageData::PixelAt: pixel outside the picture");
    }
    // Pixel (3, 2) of a picture 10 wide starts at (2 * 10 + 3) * 4 = byte 92.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
                           kChannels;
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

void ImageData::FlipVertically()
{
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * kChannels;
    // A middle row stays put: height 5 swaps rows 0 and 4, then 1 and 3. An empty picture starts
    // with bottom at -1 and swaps nothing.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        auto topRow = pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(top) * rowBytes);
        auto bottomRow = pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(bottom) * rowBytes);
        std::swap_ranges(topRow, topRow + static_cast<std::ptrdiff_t>(rowBytes), bottomRow);
    }
}

} // namespace sq
