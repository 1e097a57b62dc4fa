#pragma once

#include <cstdint>
#include <vector>

namespace sq {

// Most quads one 16-bit index buffer can address (four vertices each).
constexpr int kMaxQuadsPerIndexBuffer = 16384;

// Indices for `quadCount` quads of four vertices (corners 0..3 around the quad), two triangles
// each: (0, 1, 2) and (0, 2, 3).
std::vector<uint16_t> QuadIndices(int quadCount);

}  // namespace sq
