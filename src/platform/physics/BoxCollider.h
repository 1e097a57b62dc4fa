#pragma once
#include "platform/physics/Collider.h"

namespace sq {

/// A box of `size` around `center`, turning and scaling with its object.
class BoxCollider : public Collider {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void Describe(TypeBuilder<BoxCollider>& t);

    /// Full size along the object's local axes (before its scale).
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);

protected:
    ShapeKey MakeShapeKey(Vec3 worldScale) const override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& key) override;

private:
    Vec3 size_{1.f, 1.f, 1.f};
};

}  // namespace sq
