#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sq {

// 8-bit pixels on the CPU, tightly packed, row 0 at the bottom (as GL reads them).
struct PixelBuffer {
    int width = 0;
    int height = 0;
    int channels = 4;           // 1 (grey), 3 (RGB) or 4 (RGBA)
    std::vector<uint8_t> data;  // width * height * channels bytes

    // First channel of the pixel at (x, y) counted from the bottom-left; no range check.
    const uint8_t* At(int x, int y) const {
        return data.data() + (static_cast<size_t>(y) * width + x) * channels;
    }
};

}  // namespace sq
