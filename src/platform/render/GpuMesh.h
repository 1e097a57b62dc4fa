#pragma once
#include "platform/render/GlGeneration.h"

#include <GLES3/gl3.h>

#include <glm/vec3.hpp>

namespace sq {

struct MeshData;

// Attribute locations shared by every mesh shader.
enum MeshAttribute : GLuint {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribColor = 2,
    kAttribUv = 3,
};

// A mesh uploaded to the GPU (one vertex array, interleaved vertex buffer, 32-bit indices).
// A flat-shaded mesh (each triangle's corners share its normal and colour) goes up with its
// corners shared: each triangle's last corner, GL's provoking vertex, carries the triangle's
// normal and colour for the shaders' `flat` inputs. Fewer vertices to shade, the same picture.
class GpuMesh {
public:
    /// The GL context count these names were made under (see GlGeneration).
    uint64_t generation() const { return generation_; }
    GpuMesh() = default;
    // Uploads `data`; throws std::invalid_argument when it is inconsistent.
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the contents with `data` (validated first; nothing changes if it is bad).
    void Upload(const MeshData& data);
    // Binds the vertex array and draws every triangle with the current program.
    void Draw() const;
    // Binds the vertex array only, for callers drawing several times in a row.
    void Bind() const;
    // Draws with the vertex array already bound.
    void DrawBound() const;

    // True when there is nothing to draw.
    bool Empty() const { return indexCount_ == 0; }
    // Indices uploaded (three per triangle).
    GLsizei IndexCount() const { return indexCount_; }
    // Vertices uploaded.
    GLsizei VertexCount() const { return vertexCount_; }
    // Whether normal and colour are the provoking (last) vertex's (draw with a flat program).
    bool FlatAttributes() const { return flat_; }
    // Model-space box of the uploaded positions.
    const glm::vec3& BoundsMin() const { return boundsMin_; }
    const glm::vec3& BoundsMax() const { return boundsMax_; }

private:
    void Release();

    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ebo_ = 0;
    GLsizei indexCount_ = 0;
    GLsizei vertexCount_ = 0;
    bool flat_ = false;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
    uint64_t generation_ = GlGeneration();  // the context these names belong to
};

}  // namespace sq
