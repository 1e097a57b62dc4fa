/*
 * Builds the index list that draws each run of four vertices as two triangles.
 */
#include "platform/render/QuadIndices.h"

#include <algorithm>

namespace sq {

std::vector<uint16_t> QuadIndices(int quadCount) {
    // At the cap the last index is 16383 * 4 + 3 = 65535, the uint16_t maximum; negative counts
    // give an empty list.
    quadCount = std::clamp(quadCount, 0, kMaxQuadsPerIndexBuffer);
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(quadCount) * 6);
    for (int q = 0; q < quadCount; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + corner));
    }
    return indices;
}

}  // namespace sq
