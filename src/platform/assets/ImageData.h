#pragma once

#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sq {

class AssetRoot;

// A decoded picture: RGBA8, 4 bytes per pixel, rows packed without padding, row 0 at the top
// (as it is stored in the file). GL uploads take row 0 as t = 0, so glTF texture coordinates
// (0,0 = first pixel) work unflipped; call FlipVertically() for bottom-up data.
class ImageData {
public:
    // An empty picture (0 x 0).
    ImageData() = default;

    // Wraps pixels; throws std::invalid_argument unless rgba holds width * height * 4 bytes.
    ImageData(int width, int height, std::vector<std::uint8_t> rgba);

    // Decodes a PNG from the assets root (the one picture format the game reads); throws AssetError.
    static ImageData Load(const AssetRoot& root, std::string_view path);

    // Decodes an encoded picture held in memory; errors name `shownAs`.
    static ImageData Decode(std::span<const std::uint8_t> encoded, std::string_view shownAs);

    // The sides of a PNG from the assets root, from its header alone (checked as Decode checks
    // it; the pixels are not read): for runs that draw nothing. Throws AssetError.
    static glm::ivec2 ReadSize(const AssetRoot& root, std::string_view path);

    // Width in pixels.
    int Width() const noexcept { return width_; }

    // Height in pixels.
    int Height() const noexcept { return height_; }

    // True for a 0 x 0 picture.
    bool Empty() const noexcept { return pixels_.empty(); }

    // All pixels, row by row from the top, 4 bytes (R, G, B, A) each.
    const std::vector<std::uint8_t>& Pixels() const noexcept { return pixels_; }

    // One pixel, x from the left and y from the top; throws std::out_of_range outside the picture.
    glm::u8vec4 PixelAt(int x, int y) const;

    // Reverses the row order (top row becomes the bottom row).
    void FlipVertically();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace sq
