#pragma once
#include "platform/physics/Collider.h"

namespace sq {

/// A sphere around `center`; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    static void Describe(TypeBuilder<SphereCollider>& t);

    /// Radius before the object's scale.
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    ShapeKey MakeShapeKey(Vec3 worldScale) const override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& key) override;

private:
    float radius_ = 0.5f;
};

}  // namespace sq
