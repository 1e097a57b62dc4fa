/*
 * Turns encoded picture bytes into tightly packed RGBA8 pixels held in a vector. Loading reads the
 * bytes through the assets root and hands them to the decoder, which checks the header's size
 * before it lets stb_image allocate and decode. Pixels enter through the constructor that compares
 * the byte count with the sides, so pixel reads and the row flip can work out offsets from width
 * and height alone.
 */
#include "platform/assets/ImageData.h"

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>

namespace sq {

namespace {

constexpr int kChannels = 4; // RGBA8 for every picture, whatever the file stores

// Larger than any texture a phone GPU takes (GLES 3.0 guarantees 2048, phones stop at 16384); a
// header claiming more is broken or hostile, and decoding it would allocate gigabytes.
constexpr int kMaxImageSidePx = 16384;

// Memory from stb_image has to go back through stbi_image_free; as a unique_ptr deleter this also
// happens when copying the pixels throws.
struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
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

ImageData ImageData::Load(const AssetRoot& root, std::string_view path)
{
    const std::vector<std::uint8_t> encoded = root.ReadBytes(path);
    return Decode(encoded, path);
}

ImageData ImageData::Decode(std::span<const std::uint8_t> encoded, std::string_view shownAs)
{
    if (encoded.empty()) {
        throw AssetError(shownAs, "picture is empty; expected a PNG or JPEG file");
    }
    // stb_image takes the length as an int, so a larger size could not be passed on.
    if (encoded.size() > static_cast<std::size_t>(INT_MAX)) {
        throw AssetError(shownAs, "picture is larger than 2 GiB; expected a PNG or JPEG of a sensible size");
    }
    const int size = static_cast<int>(encoded.size());
    int width = 0;
    int height = 0;
    int fileChannels = 0;
    if (stbi_info_from_memory(encoded.data(), size, &width, &height, &fileChannels) == 0) {
        throw AssetError(shownAs, std::string("not a picture that can be decoded (") + stbi_failure_reason() +
                                      "); expected a PNG or JPEG file");
    }
    if (width <= 0 || height <= 0 || width > kMaxImageSidePx || height > kMaxImageSidePx) {
        throw AssetError(shownAs, "picture is " + std::to_string(width) + " x " + std::to_string(height) +
                                      " pixels; expected sides of 1 to " + std::to_string(kMaxImageSidePx));
    }
    // The last argument makes stb_image convert to four channels; fileChannels still reports what
    // the file stored.
    std::unique_ptr<stbi_uc, StbFree> pixels(
        stbi_load_from_memory(encoded.data(), size, &width, &height, &fileChannels, kChannels));
    if (!pixels) {
        throw AssetError(shownAs, std::string("picture is damaged (") + stbi_failure_reason() +
                                      "); expected a complete PNG or JPEG file");
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels;
    return ImageData(width, height, std::vector<std::uint8_t>(pixels.get(), pixels.get() + bytes));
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
