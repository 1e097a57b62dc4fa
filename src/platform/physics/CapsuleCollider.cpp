#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/FieldJson.h"
#include "platform/physics/PhysicsShapes.h"

namespace sq {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Validate([](const CapsuleCollider& c) -> std::optional<std::string> {
            if (c.radius < 0.f || c.height < 0.f) return "CapsuleCollider radius and height must not be negative";
            return std::nullopt;
        });
}

Collider::ShapeKey CapsuleCollider::MakeShapeKey(Vec3 worldScale) const {
    return {std::fabs(radius) * std::max(worldScale.x, worldScale.z), std::fabs(height) * worldScale.y, 0.f, 0.f};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const ShapeKey& key) {
    return shapes::MakeUprightCapsule(key[0], key[1]);
}

}  // namespace sq
