#include "platform/render/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <glm/common.hpp>
#include <vector>

#include "platform/render/GlError.h"
#include "platform/render/MeshData.h"

namespace sq {

namespace {

// Colours travel as four normalised bytes: a third of the bandwidth of floats, and vertex colours
// never need more than 8 bits.
struct PackedVertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};
// 12 + 12 + 4 + 8 bytes; this size is also the stride given to GL.
static_assert(sizeof(PackedVertex) == 36, "tightly packed vertex expected");

// Clamps first, since a value above 1 would wrap when cut to eight bits; 0.5 gives 127.5, which
// rounds to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// With a buffer bound, GL reads the attribute pointer argument as a byte offset into it.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

PackedVertex Pack(const MeshData& data, size_t i) {
    const glm::vec3& p = data.positions[i];
    const glm::vec3 n = data.normals.empty() ? glm::vec3(0, 1, 0) : data.normals[i];
    const glm::vec4 c = data.colors.empty() ? glm::vec4(1.0f) : data.colors[i];
    const glm::vec2 uv = data.uvs.empty() ? glm::vec2(0.0f) : data.uvs[i];
    return PackedVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z},
                        {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}, {uv.x, uv.y}};
}

// What a corner shares with the corners it is welded to: position and uv (bit for bit); the
// whole vertex for a triangle's last corner.
struct CornerKey {
    std::array<uint32_t, 5> bits;
    bool operator==(const CornerKey&) const = default;
};
struct VertexKey {
    std::array<uint32_t, 9> bits;
    bool operator==(const VertexKey&) const = default;
};
template <class Key>
struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = 1469598103934665603ull;  // FNV-1a over the words
        for (const uint32_t w : k.bits) h = (h ^ w) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};
uint32_t Bits(float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}
CornerKey CornerOf(const PackedVertex& v) {
    return CornerKey{{Bits(v.position[0]), Bits(v.position[1]), Bits(v.position[2]), Bits(v.uv[0]), Bits(v.uv[1])}};
}
VertexKey WholeOf(const PackedVertex& v) {
    uint32_t color = 0;
    std::memcpy(&color, v.color, sizeof color);
    return VertexKey{{Bits(v.position[0]), Bits(v.position[1]), Bits(v.position[2]), Bits(v.uv[0]), Bits(v.uv[1]),
                      Bits(v.normal[0]), Bits(v.normal[1]), Bits(v.normal[2]), color}};
}

bool SameFace(const PackedVertex& a, const PackedVertex& b) {
    return std::memcmp(a.normal, b.normal, sizeof a.normal) == 0 && std::memcmp(a.color, b.color, sizeof a.color) == 0;
}

// Shares corners between the triangles of a flat-shaded mesh. Each triangle is turned (keeping
// its winding) so that its last corner is a vertex with its own normal and colour: one that
// exists already if it can, else one at a position that has none yet, so the new vertex also
// serves its neighbours' other corners. False when the mesh is not flat-shaded.
bool Weld(const std::vector<PackedVertex>& soup, const std::vector<uint32_t>& indices,
          std::vector<PackedVertex>& vertices, std::vector<uint32_t>& welded) {
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const PackedVertex& a = soup[indices[t]];
        if (!SameFace(a, soup[indices[t + 1]]) || !SameFace(a, soup[indices[t + 2]])) return false;
    }
    std::unordered_map<CornerKey, uint32_t, KeyHash<CornerKey>> anyAt;
    std::unordered_map<VertexKey, uint32_t, KeyHash<VertexKey>> exact;
    anyAt.reserve(soup.size());
    exact.reserve(soup.size());
    vertices.clear();
    welded.clear();
    welded.reserve(indices.size());
    auto add = [&](const PackedVertex& v) {
        const auto id = static_cast<uint32_t>(vertices.size());
        vertices.push_back(v);
        anyAt.emplace(CornerOf(v), id);
        exact.emplace(WholeOf(v), id);
        return id;
    };
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const PackedVertex* corner[3] = {&soup[indices[t]], &soup[indices[t + 1]], &soup[indices[t + 2]]};
        int turn = -1;
        for (int r = 0; r < 3 && turn < 0; ++r) {
            if (exact.count(WholeOf(*corner[(r + 2) % 3])) != 0) turn = r;
        }
        for (int r = 0; r < 3 && turn < 0; ++r) {
            if (anyAt.count(CornerOf(*corner[(r + 2) % 3])) == 0) turn = r;
        }
        if (turn < 0) turn = 0;
        for (int k = 0; k < 3; ++k) {
            const PackedVertex& v = *corner[(turn + k) % 3];
            uint32_t id = 0;
            if (k == 2) {
                const auto found = exact.find(WholeOf(v));
                id = found != exact.end() ? found->second : add(v);
            } else {
                const auto found = anyAt.find(CornerOf(v));
                id = found != anyAt.end() ? found->second : add(v);
            }
            welded.push_back(id);
        }
    }
    return true;
}

}  // namespace

GpuMesh::GpuMesh(const MeshData& data) { Upload(data); }

GpuMesh::~GpuMesh() { Release(); }

GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)),
      vbo_(std::exchange(other.vbo_, 0)),
      ebo_(std::exchange(other.ebo_, 0)),
      indexCount_(std::exchange(other.indexCount_, 0)),
      vertexCount_(std::exchange(other.vertexCount_, 0)),
      flat_(other.flat_),
      boundsMin_(other.boundsMin_),
      boundsMax_(other.boundsMax_),
      generation_(other.generation_) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        Release();
        vao_ = std::exchange(other.vao_, 0);
        vbo_ = std::exchange(other.vbo_, 0);
        ebo_ = std::exchange(other.ebo_, 0);
        indexCount_ = std::exchange(other.indexCount_, 0);
        vertexCount_ = std::exchange(other.vertexCount_, 0);
        flat_ = other.flat_;
        boundsMin_ = other.boundsMin_;
        boundsMax_ = other.boundsMax_;
        generation_ = other.generation_;
    }
    return *this;
}

void GpuMesh::Release() {
    if (generation_ != GlGeneration()) {  // names of a context that is gone
        vao_ = vbo_ = ebo_ = 0;
        indexCount_ = vertexCount_ = 0;
        return;
    }
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (ebo_ != 0) glDeleteBuffers(1, &ebo_);
    vao_ = vbo_ = ebo_ = 0;
    indexCount_ = vertexCount_ = 0;
}

void GpuMesh::Upload(const MeshData& data) {
    data.Validate();
    std::vector<PackedVertex> soup(data.positions.size());
    // Bounds come from the positions themselves, in case the caller never computed them.
    glm::vec3 lo = data.positions.empty() ? glm::vec3(0.0f) : data.positions.front();
    glm::vec3 hi = lo;
    for (size_t i = 0; i < soup.size(); ++i) {
        lo = glm::min(lo, data.positions[i]);
        hi = glm::max(hi, data.positions[i]);
        soup[i] = Pack(data, i);
    }
    std::vector<PackedVertex> vertices;
    std::vector<uint32_t> indices;
    const bool flat = Weld(soup, data.indices, vertices, indices);
    if (!flat) {
        vertices = std::move(soup);
        indices = data.indices;
    }

    if (vao_ == 0) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ebo_);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          Offset(offsetof(PackedVertex, color)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(PackedVertex, uv)));
    glBindVertexArray(0);
    ThrowOnGlError("GpuMesh::Upload");

    indexCount_ = static_cast<GLsizei>(indices.size());
    vertexCount_ = static_cast<GLsizei>(vertices.size());
    flat_ = flat;
    boundsMin_ = lo;
    boundsMax_ = hi;
}

void GpuMesh::Bind() const { glBindVertexArray(vao_); }

// Relies on Bind having been called; the null pointer means offset 0 in the bound index buffer.
void GpuMesh::DrawBound() const {
    if (indexCount_ > 0) glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

void GpuMesh::Draw() const {
    if (indexCount_ == 0) return;
    Bind();
    DrawBound();
}

}  // namespace sq
