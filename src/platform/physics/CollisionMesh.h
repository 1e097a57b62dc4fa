#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace sq {

/// An immutable triangle mesh with its Bullet search tree, built once and shared by every
/// MeshCollider that uses it (500 rocks of one model need one tree).
class CollisionMesh {
public:
    /// Builds a mesh from vertices and three indices per triangle; null (with `error` saying
    /// what is wrong) for an empty or malformed mesh.
    static std::shared_ptr<const CollisionMesh> Create(std::vector<Vec3> vertices,
                                                       std::vector<uint32_t> indices, std::string& error);
    ~CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    size_t triangleCount() const { return indices_.size() / 3; }
    /// The Bullet shape (read-only use; shared by colliders through scaled wrappers).
    btBvhTriangleMeshShape* bulletShape() const { return bvh_.get(); }

private:
    CollisionMesh() = default;

    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    std::unique_ptr<btBvhTriangleMeshShape> bvh_;
};

}  // namespace sq
