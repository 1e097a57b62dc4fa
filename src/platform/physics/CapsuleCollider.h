#pragma once
#include "platform/physics/Collider.h"

namespace sq {

/// A capsule standing along the object's local Y around `center`: `height` end to end
/// (at least 2 * radius). Height scales with Y, the radius with the larger of X and Z.
class CapsuleCollider : public Collider {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    static void Describe(TypeBuilder<CapsuleCollider>& t);

    /// Radius before the object's scale.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Total height, both caps included.
    float height() const { return height_; }
    void SetHeight(float height);

protected:
    ShapeKey MakeShapeKey(Vec3 worldScale) const override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& key) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
};

}  // namespace sq
