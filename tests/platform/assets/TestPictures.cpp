/*
 * Turns raw pixel rows into PNG or JPEG bytes in memory: stb_image_write hands its output to one
 * shared callback, which grows the vector that the encoder then returns.
 */
#include "TestPictures.h"

#include <stb_image_write.h>

#include <stdexcept>

namespace sq::test {

namespace {

constexpr int kBestJpgQuality = 100; // keeps a flat colour within a step or two of the original

// `context` must be the output vector. One picture may arrive in several calls, so each piece goes
// at the end.
void Append(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& pixels, int channels)
{
    std::vector<std::uint8_t> out;
    // The stride is width * channels, so rows must be packed without padding.
    if (stbi_write_png_to_func(&Append, &out, width, height, channels, pixels.data(), width * channels) == 0) {
        throw std::runtime_error("EncodePng failed");
    }
    return out;
}

std::vector<std::uint8_t> EncodeJpg(int width, int height, const std::vector<std::uint8_t>& rgb)
{
    std::vector<std::uint8_t> out;
    if (stbi_write_jpg_to_func(&Append, &out, width, height, 3, rgb.data(), kBestJpgQuality) == 0) {
        throw std::runtime_error("EncodeJpg failed");
    }
    return out;
}

} // namespace sq::test
