#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsShapes.h"

namespace sq {

MeshCollider::MeshResolver MeshCollider::resolveMesh;

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &MeshCollider::center_)
        .Field("mesh", &MeshCollider::mesh);
}

MeshCollider::MeshCollider() = default;

// The Bullet shape wraps the shared tree: drop it while data_ is still alive.
MeshCollider::~MeshCollider() { ReleaseShape(); }

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    std::string error;
    std::shared_ptr<const CollisionMesh> built = CollisionMesh::Create(std::move(vertices), std::move(indices), error);
    if (!built) {
        Log::Error("{}: mesh refused, {}; it keeps its previous triangles", Component::DebugName(), error);
        return false;
    }
    SetMesh(std::move(built));
    return true;
}

// The old shape points into the old mesh's tree, so it has to go before data_ may drop the last
// reference to that mesh.
void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> shared) {
    ReleaseShape();
    data_ = std::move(shared);
    revision_ += 1.f;
    SyncNow();
}

void MeshCollider::OnCreate() {
    if (mesh.empty()) return;
    if (!resolveMesh) {
        Log::Error("{}: can't load mesh '{}': no mesh resolver is installed (set MeshCollider::resolveMesh)",
                   Component::DebugName(), mesh);
        return;
    }
    if (!resolveMesh(*this, mesh)) Log::Error("{}: mesh '{}' was not found", Component::DebugName(), mesh);
}

Collider::ShapeKey MeshCollider::MakeShapeKey(Vec3 worldScale) const {
    return {worldScale.x, worldScale.y, worldScale.z, revision_};
}

// Without triangles the collider stays registered but out of Bullet until SetMesh supplies some. A
// scale of 0 becomes 0.0001, which also keeps the ray test's division by scale finite.
std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const ShapeKey& key) {
    if (!data_) return nullptr;
    const btVector3 scale(shapes::Extent(key[0]), shapes::Extent(key[1]), shapes::Extent(key[2]));
    return std::make_unique<btScaledBvhTriangleMeshShape>(data_->bulletShape(), scale);
}

}  // namespace sq
