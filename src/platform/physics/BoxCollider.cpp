#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/core/FieldJson.h"
#include "platform/physics/PhysicsShapes.h"

namespace sq {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("size", &BoxCollider::size)
        .Validate([](const BoxCollider& b) -> std::optional<std::string> {
            if (b.size.x < 0.f || b.size.y < 0.f || b.size.z < 0.f) {
                return "BoxCollider size must not be negative (mirror with the object's scale instead)";
            }
            return std::nullopt;
        });
}

Collider::ShapeKey BoxCollider::MakeShapeKey(Vec3 worldScale) const {
    const Vec3 s = glm::abs(size) * worldScale;
    return {s.x, s.y, s.z, 0.f};
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const ShapeKey& key) {
    const btVector3 half(shapes::Extent(key[0] * 0.5f), shapes::Extent(key[1] * 0.5f),
                         shapes::Extent(key[2] * 0.5f));
    return std::make_unique<btBoxShape>(half);
}

}  // namespace sq
