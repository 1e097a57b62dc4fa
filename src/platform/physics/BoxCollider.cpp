#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/core/FieldJson.h"
#include "platform/physics/PhysicsShapes.h"

namespace sq {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &BoxCollider::center_)
        .Field("size", &BoxCollider::size_)
        .Validate([](const BoxCollider& b) -> std::optional<std::string> {
            if (b.size_.x < 0.f || b.size_.y < 0.f || b.size_.z < 0.f) {
                return "BoxCollider size must not be negative (mirror with the object's scale instead)";
            }
            return std::nullopt;
        });
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
}

Collider::ShapeKey BoxCollider::MakeShapeKey(Vec3 worldScale) const {
    const Vec3 s = glm::abs(size_) * worldScale;
    return {s.x, s.y, s.z, 0.f};
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const ShapeKey& key) {
    // btBoxShape takes half extents: a key of 2, 1, 4 passes 1, 0.5, 2 to shapes::Extent.
    const btVector3 half(shapes::Extent(key[0] * 0.5f), shapes::Extent(key[1] * 0.5f),
                         shapes::Extent(key[2] * 0.5f));
    return std::make_unique<btBoxShape>(half);
}

}  // namespace sq
