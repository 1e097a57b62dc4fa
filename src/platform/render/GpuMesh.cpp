/*
 * Packs a MeshData into interleaved 36-byte vertices, uploads them with 32-bit indices, and draws
 * them as triangles through a vertex array object. Upload fills the buffers and records the
 * attribute layout, Bind selects it, and DrawBound draws the index count Upload stored. Each
 * object owns its three GL names; moves hand them over, and Release deletes them or, after a
 * context change, just forgets them.
 */
#include "platform/render/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

}  // namespace

GpuMesh::GpuMesh(const MeshData& data) { Upload(data); }

GpuMesh::~GpuMesh() { Release(); }

// Zeroed names leave the source nothing to delete; its bounds stay but its counts are 0, so Draw
// on it does nothing.
GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)),
      vbo_(std::exchange(other.vbo_, 0)),
      ebo_(std::exchange(other.ebo_, 0)),
      indexCount_(std::exchange(other.indexCount_, 0)),
      vertexCount_(std::exchange(other.vertexCount_, 0)),
      boundsMin_(other.boundsMin_),
      boundsMax_(other.boundsMax_),
      generation_(other.generation_) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        // Must run before generation_ is overwritten, because Release compares it to decide
        // whether these names may still be deleted.
        Release();
        vao_ = std::exchange(other.vao_, 0);
        vbo_ = std::exchange(other.vbo_, 0);
        ebo_ = std::exchange(other.ebo_, 0);
        indexCount_ = std::exchange(other.indexCount_, 0);
        vertexCount_ = std::exchange(other.vertexCount_, 0);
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
    std::vector<PackedVertex> vertices(data.positions.size());
    // Bounds come from the positions themselves, in case the caller never computed them.
    glm::vec3 lo = data.positions.empty() ? glm::vec3(0.0f) : data.positions.front();
    glm::vec3 hi = lo;
    for (size_t i = 0; i < vertices.size(); ++i) {
        PackedVertex& v = vertices[i];
        const glm::vec3& p = data.positions[i];
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        // Absent channels get an upward normal, white and uv 0, so the vertex layout stays the
        // same for every mesh.
        const glm::vec3 n = data.normals.empty() ? glm::vec3(0, 1, 0) : data.normals[i];
        const glm::vec4 c = data.colors.empty() ? glm::vec4(1.0f) : data.colors[i];
        const glm::vec2 uv = data.uvs.empty() ? glm::vec2(0.0f) : data.uvs[i];
        v = PackedVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z},
                         {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}, {uv.x, uv.y}};
    }

    // Once names exist, another upload refills the buffers under the same names.
    if (vao_ == 0) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ebo_);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while vao_ is bound and stay until
    // vao_ is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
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
    // Runs before the counts and bounds change, so on a throw they keep their earlier values.
    ThrowOnGlError("GpuMesh::Upload");

    indexCount_ = static_cast<GLsizei>(data.indices.size());
    vertexCount_ = static_cast<GLsizei>(data.positions.size());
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
