#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

namespace sq {

/// Static triangles in the object's local space (offset by `center`), turning and scaling with
/// the object. Triangles are two-sided. A mesh touches no other mesh: give a trigger a box,
/// sphere or capsule.
class MeshCollider : public Collider {
public:
    static constexpr const char* kTypeName = "MeshCollider";
    static void Describe(TypeBuilder<MeshCollider>& t);

    /// Fills a collider's triangles for its `mesh` name (calling SetMesh); false when the name
    /// names nothing. The app installs one that reads model assets.
    using MeshResolver = std::function<bool(MeshCollider& collider, const std::string& mesh)>;
    /// Called at the creation step when `mesh` is not empty.
    static MeshResolver resolveMesh;

    MeshCollider();
    ~MeshCollider() override;

    /// Name of the mesh in a model asset, resolved through resolveMesh.
    std::string mesh;

    /// Sets the triangles (three indices per triangle). Malformed data is refused with an error
    /// in the log and the previous triangles stay.
    bool SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    /// Uses triangles shared with other colliders (null clears them).
    void SetMesh(std::shared_ptr<const CollisionMesh> shared);
    /// The triangles in use, or null.
    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return data_; }

    void OnCreate() override;

protected:
    ShapeKey MakeShapeKey(Vec3 worldScale) const override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& key) override;

private:
    std::shared_ptr<const CollisionMesh> data_;
    float revision_ = 0.f;  // part of the shape key: bumped whenever data_ changes
};

}  // namespace sq
