#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/FieldJson.h"
#include "platform/physics/PhysicsShapes.h"

namespace sq {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &CapsuleCollider::center_)
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Validate([](const CapsuleCollider& c) -> std::optional<std::string> {
            if (c.radius_ < 0.f || c.height_ < 0.f) return "CapsuleCollider radius and height must not be negative";
            return std::nullopt;
        });
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

Collider::ShapeKey CapsuleCollider::MakeShapeKey(Vec3 worldScale) const {
    return {std::fabs(radius_) * std::max(worldScale.x, worldScale.z), std::fabs(height_) * worldScale.y, 0.f, 0.f};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const ShapeKey& key) {
    return shapes::MakeUprightCapsule(key[0], key[1]);
}

}  // namespace sq
