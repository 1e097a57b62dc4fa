#pragma once

#include <cstdint>
#include <vector>

namespace sq::test {

// Encodes pixels (rows from the top, `channels` bytes each) as a PNG file's bytes.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& pixels, int channels = 4);

// Encodes RGB pixels as a JPEG file's bytes at the best quality.
std::vector<std::uint8_t> EncodeJpg(int width, int height, const std::vector<std::uint8_t>& rgb);

} // namespace sq::test
