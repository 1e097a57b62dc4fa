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
class PhysicsWorld;
class TargetRayBatch;

/// Makes its object photographable: carries the target's kind and, after all per-frame updates,
/// tests whether the tracked point can really be seen from the main camera (inside the view and
/// the first thing a ray from the camera hits). When the answer changes it asks the target
/// registry to show or hide the target's icon. The quest manager switches it on and off by kind.
class TargetObject : public Component {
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

    Ref<SceneObject> _posTarget;
    Ref<Camera> _mainCamera;
    TypeObjectTarget _typeOfThisObject = TypeObjectTarget::girl;
    bool _isVisible = false;
    bool _isStartCheck = false;
    Callback<bool> _targetCamera;
    Callback<> _actionAfterPhoto;
    // The scene's systems, looked up once (they live as long as the scene).
    mutable PhysicsWorld* world_ = nullptr;
    TargetRayBatch* rayBatch_ = nullptr;
};

}  // namespace sq
