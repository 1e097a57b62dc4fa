#pragma once
#include <cstdint>

#include "core/TypeObjectTarget.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

class Camera;
class TargetRayBatch;

/// Makes its object photographable: carries the target's kind and, after all per-frame updates,
/// tests whether the tracked point can really be seen from the main camera (inside the view and
/// the first thing a ray from the camera hits). When the answer changes it asks the target
/// registry to show or hide the target's icon. The quest manager switches it on and off by kind.
// Aligned to a cache line, so that what the after-update test reads (the component's own flags
// and the fields below them) takes two lines, not three.
class alignas(64) TargetObject : public Component {
public:
    static constexpr const char* kTypeName = "TargetObject";
    static void Describe(TypeBuilder<TargetObject>& t);

    /// The visibility ray ends this far from the camera (scene units).
    static constexpr float kMaxSightDistance = 500.f;

    /// Layers the visibility ray can hit: the target's own collider and whatever may hide it.
    int32_t obstructionLayer = -1;

    /// Sets the kind (only when not negative) and the owner's two reactions (also when unset).
    void InitTargetObject(TypeObjectTarget typeObjectInput, Callback<bool> targetCam, Callback<> actionAfterPhoto);
    /// Hub event: `empty` disables this component; its own kind enables it.
    void ActiveObjectTarget(TypeObjectTarget typeObjectTarget);
    /// Whether a world point is in the main camera's view and the ray to it hits this object first.
    bool IsVisibleToCamera(Vec3 position) const;

    TypeObjectTarget typeOfThisObject() const { return _typeOfThisObject; }
    /// Result of the last visibility test that changed it.
    bool isVisible() const { return _isVisible; }
    /// Whether the per-frame visibility test runs.
    bool isStartCheck() const { return _isStartCheck; }
    SceneObject* posTarget() const { return _posTarget.get(); }
    Camera* mainCamera() const { return _mainCamera.get(); }
    const Callback<bool>& targetCamera() const { return _targetCamera; }
    const Callback<>& actionAfterPhoto() const { return _actionAfterPhoto; }

    void OnCreate() override;
    void OnShown() override;
    void OnHidden() override;
    void OnFirstFrame() override;
    void OnLateUpdate() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void OnDestroyed() override;

private:
    void OnBecameCustomVisible();
    void OnBecameCustomInvisible();
    /// The point to test this frame: its own object when it tracks that (alive while this
    /// component is called: no liveness lookup), else whatever _posTarget still names.
    SceneObject* TrackedPoint() const { return tracksSelf_ ? &gameObject() : _posTarget.get(); }

    /// The scene's ray batch system (and through it the physics world), looked up once (this
    /// target then joins its list of testers if it tests).
    TargetRayBatch& RayBatch() const;
    /// Turns the per-frame test on or off, joining or leaving the batch's list of testers.
    void SetStartCheck(bool on);

    // What the after-update test reads every frame comes first, so that it shares the cache
    // lines of the component's own flags: with thousands of targets each line is a memory fetch.
    bool _isVisible = false;
    bool _isStartCheck = false;
    bool tracksSelf_ = false;  // _posTarget named this object when the first frame ran
    // The scene's ray batch system, looked up once (it lives as long as the scene).
    mutable TargetRayBatch* rayBatch_ = nullptr;
    Ref<Camera> _mainCamera;
    Ref<SceneObject> _posTarget;
    TypeObjectTarget _typeOfThisObject = TypeObjectTarget::girl;
    // Place in the ray batch's list of testers: read when the test starts or stops, so it sits
    // out of the lines read every frame.
    mutable uint32_t batchSlot_ = UINT32_MAX;
    Callback<bool> _targetCamera;
    Callback<> _actionAfterPhoto;
};

}  // namespace sq
