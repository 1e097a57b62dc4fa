#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

/// On a camera rig's root: keeps the rig at a fixed world-space offset from its target, after all
/// per-frame updates. No smoothing, no rotation.
class CameraLookAtPlayer : public Component {
public:
    static constexpr const char* kTypeName = "CameraLookAtPlayer";
    static void Describe(TypeBuilder<CameraLookAtPlayer>& t);

    /// What the rig follows (the player); the rig stays put while it is missing.
    Ref<SceneObject> target;
    /// World-space offset from the target.
    Vec3 offset{0.f};

    /// Takes its own object as the one to move.
    void OnFirstFrame() override;
    /// Places the rig at the target's position plus the offset.
    void OnLateUpdate() override;

private:
    Ref<SceneObject> _cameraPoint;
};

}  // namespace sq
