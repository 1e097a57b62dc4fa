#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

/// A billboard: turns its object, after all per-frame updates, to exactly the main camera's
/// orientation, so a flat face on the object's back side faces the viewer.
class LookAtCamera : public Component {
public:
    static constexpr const char* kTypeName = "LookAtCamera";
    static void Describe(TypeBuilder<LookAtCamera>& t);

    /// Takes the main camera's object.
    void OnFirstFrame() override;
    /// Faces the way the camera looks, with the camera's up; logs an error each frame without one.
    void OnLateUpdate() override;

private:
    Ref<SceneObject> mainCameraTransform;
};

}  // namespace sq
