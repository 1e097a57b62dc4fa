#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace sq {

// A triangle mesh on the CPU. Each attribute list is either empty (a default is used: normal up,
// colour white, uv 0) or has one entry per position. Front faces: cross(b - a, c - a) points out
// of the face, which is clockwise as seen from the front in our left-handed world.
struct MeshData {
    std::vector<glm::vec3> positions;  // model space
    std::vector<glm::vec3> normals;    // unit length
    std::vector<glm::vec4> colors;     // RGBA 0..1, multiplied with the material colour
    std::vector<glm::vec2> uvs;        // texture coordinates, v = 0 at texture row 0
    std::vector<uint32_t> indices;     // three per triangle
    glm::vec3 boundsMin{0.0f};         // smallest corner of the positions' box
    glm::vec3 boundsMax{0.0f};         // largest corner of the positions' box

    // Number of vertices.
    size_t VertexCount() const { return positions.size(); }
    // Number of triangles.
    size_t TriangleCount() const { return indices.size() / 3; }
    // Throws std::invalid_argument naming the first inconsistency (sizes, index range, count).
    void Validate() const;
    // Sets boundsMin/boundsMax from the positions (both 0 when empty).
    void ComputeBounds();
    // Gives every vertex the same colour.
    void SetColor(const glm::vec4& color);
    // Adds another mesh moved by `transform` (mirroring transforms keep faces facing out).
    void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
    // A copy with no shared vertices, each triangle carrying its face normal (low-poly flat
    // shading). Degenerate triangles are dropped.
    MeshData MakeFlat() const;

    // Box centred on the origin with the given full size.
    static MeshData Box(const glm::vec3& size, const glm::vec4& color = glm::vec4(1.0f));
    // Sphere of latitude rings and longitude segments, centred on the origin, smooth normals.
    static MeshData UvSphere(float radius, int segments, int rings,
                             const glm::vec4& color = glm::vec4(1.0f));
    // Subdivided icosahedron centred on the origin (0 subdivisions = 20 faces), smooth normals.
    static MeshData Icosphere(float radius, int subdivisions,
                              const glm::vec4& color = glm::vec4(1.0f));
    // Flat rectangle in the XZ plane, centred on the origin, facing +Y; size is (x, z).
    static MeshData Quad(const glm::vec2& size, const glm::vec4& color = glm::vec4(1.0f));
    // Flat disc in the XZ plane facing +Y; colour runs from centre to rim (a soft blob shadow
    // is a dark centre fading to a transparent rim).
    static MeshData Disc(float radius, int segments, const glm::vec4& centerColor,
                         const glm::vec4& rimColor);
    // Capped cylinder standing on the origin (y from 0 to height), smooth sides.
    static MeshData Cylinder(float radius, float height, int segments,
                             const glm::vec4& color = glm::vec4(1.0f));
    // Cone standing on the origin, apex at y = height, with a base cap.
    static MeshData Cone(float radius, float height, int segments,
                         const glm::vec4& color = glm::vec4(1.0f));
};

}  // namespace sq
