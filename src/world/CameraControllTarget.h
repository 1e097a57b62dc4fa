#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

/// Keeps the photo camera's screen-zone object free of roll, after all per-frame updates:
/// pitch and yaw stay as they are.
class CameraControllTarget : public Component {
public:
    static constexpr const char* kTypeName = "CameraControllTarget";
    static void Describe(TypeBuilder<CameraControllTarget>& t);

    /// Clears the roll of the screen-zone object's world rotation.
    void OnLateUpdate() override;

private:
    Ref<SceneObject> _transformScreenZoneOnCam;
};

}  // namespace sq
