#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/TransformWatcher.h"
#include "platform/math/Math.h"

namespace sq {

class Scene;
class SceneObject;

/// Position, rotation and scale of a scene object, relative to its parent object.
/// World values are computed from the parent chain on demand; the local-to-world matrix is kept
/// until this transform or one above it changes.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return *owner_; }
    /// The parent object's transform, or null at the root.
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Changed();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        Changed();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Changed();
    }
    Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(FromEuler(deg)); }

    /// World position.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    /// World rotation.
    Quat rotation() const;
    void SetRotation(Quat world);
    /// World Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(Vec3 deg) { SetRotation(FromEuler(deg)); }
    /// World scale, ignoring skew.
    Vec3 lossyScale() const;

    Vec3 forward() const { return sq::Rotate(rotation(), kVecForward); }
    Vec3 right() const { return sq::Rotate(rotation(), kVecRight); }
    Vec3 up() const { return sq::Rotate(rotation(), kVecUp); }

    /// Local-to-world matrix.
    Mat4 localToWorld() const { return KeptWorld(); }
    /// Changes whenever the local-to-world matrix does (and only then): a cheap test for whether
    /// something made from it is still current. Unique over the program, never 0.
    uint64_t worldStamp() const {
        KeptWorld();
        return worldStamp_;
    }
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return sq::Rotate(rotation(), local); }
    Vec3 InverseTransformDirection(Vec3 world) const;

    /// Moves by a displacement in world space.
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    /// Rotates by Euler angles (degrees) about the local axes.
    void Rotate(Vec3 eulerDeg) { SetLocalRotation(localRotation_ * FromEuler(eulerDeg)); }
    /// Turns forward towards a world point with world up as up; nothing if the point is here.
    void LookAt(Vec3 worldTarget, Vec3 worldUp = kVecUp);

    /// Calls `w` at every change of this transform's local pose or parent until Unwatch.
    void Watch(TransformWatcher& w) { watchers_.push_back(&w); }
    void Unwatch(TransformWatcher& w);
    /// Tells the watchers that the parent changed (the object calls this when reparented).
    void ParentChanged() { Changed(); }

private:
    friend class Scene;  // cloning copies the local pose bit for bit

    void Changed() {
        ++localVersion_;
        if (!watchers_.empty()) TellWatchers();
    }
    void TellWatchers();
    /// The kept local-to-world matrix, made again first if the pose or a parent's changed.
    const Mat4& KeptWorld() const;

    SceneObject* owner_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    // Bumped by every change of the local pose.
    uint64_t localVersion_ = 1;
    std::vector<TransformWatcher*> watchers_;
    // The kept local-to-world matrix and what it was made from: the local pose's version, the
    // parent, and the parent's matrix (by its stamp; stamps are unique over the program).
    mutable Mat4 world_{1.f};
    mutable uint64_t worldStamp_ = 0;  // 0: never made
    mutable uint64_t madeFromLocal_ = 0;
    mutable const Transform* madeFromParent_ = nullptr;
    mutable uint64_t madeFromParentStamp_ = 0;
};

}  // namespace sq
