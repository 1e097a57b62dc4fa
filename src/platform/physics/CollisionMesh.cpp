/*
 * Turns plain vertex and index lists into a triangle mesh that Bullet can search. Create checks
 * the lists cheapest test first, moves them into the new object, describes that storage to Bullet
 * and builds the tree over it. Bullet copies neither list, so the vectors must stay unmoved and
 * unchanged for as long as the tree lives.
 */
#include "platform/physics/CollisionMesh.h"

#include <cmath>
#include <limits>

#include <btBulletCollisionCommon.h>

namespace sq {

// Bullet reads the vertices in place as packed float triples.
static_assert(sizeof(Vec3) == 3 * sizeof(float), "Vec3 must be three packed floats");

std::shared_ptr<const CollisionMesh> CollisionMesh::Create(std::vector<Vec3> vertices,
                                                           std::vector<uint32_t> indices, std::string& error) {
    // Bullet indexes with int.
    constexpr size_t kMaxCount = static_cast<size_t>(std::numeric_limits<int>::max());
    // Needs its own test, since a count of 0 would pass the multiple-of-3 check below.
    if (indices.empty()) {
        error = "the mesh has no triangles";
        return nullptr;
    }
    if (indices.size() % 3 != 0) {
        error = "the index count (" + std::to_string(indices.size()) + ") is not a multiple of 3";
        return nullptr;
    }
    if (vertices.size() > kMaxCount || indices.size() / 3 > kMaxCount) {
        error = "the mesh is too large";
        return nullptr;
    }
    // With 4 vertices the highest valid index is 3. Bullet does no such check and would read past
    // the vertex array.
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            error = "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", but there are only " +
                    std::to_string(vertices.size()) + " vertices";
            return nullptr;
        }
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            error = "vertex " + std::to_string(i) + " is not a finite point";
            return nullptr;
        }
    }

    // The constructor is private, so std::make_shared can't reach it.
    std::shared_ptr<CollisionMesh> m(new CollisionMesh());
    m->vertices_ = std::move(vertices);
    m->indices_ = std::move(indices);
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(m->indices_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m->indices_.data());
    part.m_triangleIndexStride = static_cast<int>(3 * sizeof(uint32_t));
    part.m_numVertices = static_cast<int>(m->vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m->vertices_.data());
    part.m_vertexStride = static_cast<int>(sizeof(Vec3));
    // The unsigned indices can be read as int because each is below the vertex count, which was
    // capped at the int maximum above.
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    m->triangles_ = std::make_unique<btTriangleIndexVertexArray>();
    m->triangles_->addIndexedMesh(part, PHY_INTEGER);
    m->bvh_ = std::make_unique<btBvhTriangleMeshShape>(m->triangles_.get(), /*useQuantizedAabbCompression=*/true);
    return m;
}

// Defined here, where the Bullet types are complete. Members die in reverse order: the tree first,
// then the array it reads, then the vectors.
CollisionMesh::~CollisionMesh() = default;

}  // namespace sq
