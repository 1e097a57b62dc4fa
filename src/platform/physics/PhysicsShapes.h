#pragma once
// Small helpers shared by the collider shapes (internal to the physics folder).
#include <algorithm>
#include <memory>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace sq::shapes {

// Shapes never get thinner than this (metres): Bullet's convex tests need some volume, and a
// collider scaled to zero along an axis then still behaves like a thin plate.
constexpr float kMinExtent = 0.0001f;

// A shape dimension, kept at or above kMinExtent.
inline float Extent(float v) { return std::max(v, kMinExtent); }

// A capsule along Y, `height` end to end; shorter than its width it is a sphere.
inline std::unique_ptr<btCollisionShape> MakeUprightCapsule(float radius, float height) {
    const float r = Extent(radius);
    return std::make_unique<btCapsuleShape>(r, std::max(height - 2.f * r, 0.f));
}

}  // namespace sq::shapes
