#pragma once
#include <cstdint>

#include "platform/physics/Collider.h"

namespace sq {

/// Where a controller's move touched something (bits).
enum class CollisionFlags : uint32_t { None = 0, Sides = 1u << 0, Above = 1u << 1, Below = 1u << 2 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
/// True when `flags` has every bit of `bit`.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags bit) { return (flags & bit) == bit && bit != CollisionFlags::None; }

/// An upright capsule moved by code. Move slides it along walls, up steps of at most
/// stepOffset and slopes of at most slopeLimit, and never lets it pass through a blocking
/// collider, however large the displacement. It ignores the object's rotation (a pitched
/// player stays upright) and counts as a collider for triggers, never being one itself.
class CharacterController : public Collider {
public:
    static constexpr const char* kTypeName = "CharacterController";
    static void Describe(TypeBuilder<CharacterController>& t);

    CharacterController();

    /// Capsule radius (metres).
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Total height, both caps included (metres).
    float height() const { return height_; }
    void SetHeight(float height);
    /// Tallest ledge it walks up (metres).
    float stepOffset = 0.3f;
    /// Steepest slope it walks up (degrees); steeper ones are walls.
    float slopeLimit = 45.f;
    /// Gap kept between the capsule and what it touches (metres).
    float skinWidth = 0.02f;

    /// Moves by a world displacement at once: the object's position is set before this returns.
    /// Blocked and deflected by non-trigger colliders on interacting layers; returns what it
    /// touched. Does nothing (with a warning) while the controller is not shown.
    CollisionFlags Move(Vec3 displacement);
    /// Touching walkable ground at the end of the last move.
    bool isGrounded() const { return grounded_; }
    /// What the last move touched.
    CollisionFlags collisionFlags() const { return flags_; }
    /// The capsule's centre in world space.
    Vec3 worldCenter() const;

protected:
    ShapeKey MakeShapeKey(Vec3 worldScale) const override;
    std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& key) override;
    bool FollowsRotation() const override { return false; }

private:
    struct Mover;

    float radius_ = 0.3f;
    float height_ = 1.6f;
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace sq
