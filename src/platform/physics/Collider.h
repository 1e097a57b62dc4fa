#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TransformWatcher.h"
#include "platform/math/Bounds.h"
#include "platform/math/Math.h"

class btCollisionObject;
class btCollisionShape;

namespace sq {

class PhysicsWorld;

/// Base of every collision shape. While shown it is part of its scene's physics world and
/// follows its object's transform (position, rotation and scale); hidden, it collides with nothing.
/// A trigger detects overlaps (enter and exit calls on both objects) instead of blocking.
/// The world brings a collider up to date when its objects' transforms or its shape change: shape
/// values are set through the setters, which tell it.
class Collider : public Component, private TransformWatcher {
public:
    Collider();
    ~Collider() override;

    /// Detects overlaps instead of blocking movement.
    bool isTrigger = false;
    /// Centre of the shape in the object's local space.
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);

    /// The object this collider belongs to.
    SceneObject& attachedObject() const { return gameObject(); }
    /// World box around the shape as of the last sync (a point at the object when not in a world).
    Bounds bounds() const;
    /// True while the collider is part of a physics world.
    bool inWorld() const { return world_ != nullptr; }
    /// True when it detects overlaps rather than blocking (never for a character controller).
    bool IsTriggerVolume() const { return isTrigger && canBeTrigger_; }

    void OnShown() override;
    void OnHidden() override;

protected:
    /// The numbers that fully determine the Bullet shape; it is rebuilt when they change.
    using ShapeKey = std::array<float, 4>;
    /// The key for the object's current world scale (absolute values per axis).
    virtual ShapeKey MakeShapeKey(Vec3 worldScale) const = 0;
    /// A Bullet shape for a key, or null while there is nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& key) = 0;
    /// False for shapes that stay upright whatever the object's rotation.
    virtual bool FollowsRotation() const { return true; }
    /// Drops the Bullet shape; it is rebuilt at the next sync. Call before changing data it uses.
    void ReleaseShape();
    /// A value the shape is made from changed: the world rebuilds it at its next sync.
    void ShapeChanged();
    /// Brings the Bullet shape and pose up to date now (nothing when not in a world).
    void SyncNow();
    /// The world this collider is part of, or null.
    PhysicsWorld* world() const { return world_; }
    /// The current Bullet shape, or null.
    btCollisionShape* shape() const { return shape_.get(); }

    /// Cleared by types that never act as triggers.
    bool canBeTrigger_ = true;
    /// Set through SetCenter (scene files and clones write it before the collider is shown).
    Vec3 center_{0.f};

private:
    friend class PhysicsWorld;

    /// One level of the object's parent chain as it was at the last sync.
    struct PoseLevel {
        const SceneObject* object;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };

    /// Cache warm-up for a sync loop (hints only): the fields a sync reads first, then what they
    /// point to.
    void PrefetchFields() const;
    void PrefetchBody() const;
    /// Brings the cached parent chain up to date with the objects' local poses; true when any
    /// of it differed. `chainChanged`: the chain's objects themselves differed.
    bool RefreshPose(bool& chainChanged);
    /// Watches exactly the transforms of the cached parent chain.
    void WatchChain();
    void UnwatchAll();
    void OnTransformChanged() override;
    void OnTransformGone(const Transform& gone) override;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCollisionObject> body_;
    std::unique_ptr<btCollisionShape> shape_;
    std::vector<PoseLevel> poseCache_;
    std::vector<Transform*> watching_;  // this object's transform and its parents'
    ShapeKey shapeKey_{};
    Vec3 syncedCenter_{0.f};
    Vec3 syncedScale_{1.f};
    bool shapeBuilt_ = false;   // BuildShape ran for shapeKey_
    bool inBullet_ = false;     // body_ is in the Bullet world
    uint64_t id_ = 0;           // first-registration order: fixes the order of trigger calls
    size_t index_ = 0;          // slot in the world's collider list
    int32_t treeSlot_ = -1;     // slot in the world's ray tree, or -1
    int32_t activeIndex_ = -1;  // slot in the world's list of recently changed colliders, or -1
    int32_t moverSlot_ = -1;    // slot in the world's tree of recently changed colliders, or -1
    int32_t newMoverIndex_ = -1;  // slot in the world's list of movers that tree lacks, or -1
    int32_t staleIndex_ = -1;   // slot in the world's list of poses Bullet has yet to see, or -1
    int32_t changedIndex_ = -1;  // slot in the world's list of colliders to sync, or -1
    Vec3 rayMin_{0.f};          // world box of the shape as of the last sync (rays' culling)
    Vec3 rayMax_{0.f};
    uint32_t quietSteps_ = 0;   // physics steps since it last changed
    uint64_t syncs_ = 0;        // times its Bullet pose or shape was set: a trigger test's inputs
};

}  // namespace sq
