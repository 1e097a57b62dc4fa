#include "platform/physics/SphereCollider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/FieldJson.h"
#include "platform/physics/PhysicsShapes.h"

namespace sq {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &SphereCollider::center_)
        .Field("radius", &SphereCollider::radius_)
        .Validate([](const SphereCollider& s) -> std::optional<std::string> {
            if (s.radius_ < 0.f) return "SphereCollider radius must not be negative";
            return std::nullopt;
        });
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

Collider::ShapeKey SphereCollider::MakeShapeKey(Vec3 worldScale) const {
    const float s = std::max(worldScale.x, std::max(worldScale.y, worldScale.z));
    return {std::fabs(radius_) * s, 0.f, 0.f, 0.f};
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const ShapeKey& key) {
    return std::make_unique<btSphereShape>(shapes::Extent(key[0]));
}

}  // namespace sq
