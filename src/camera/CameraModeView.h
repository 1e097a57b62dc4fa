#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class CameraPhotoController;

/// Shows the photo camera's view (the live view and the still, under the photo screen) exactly
/// while camera mode is on: from the frame the camera is raised, before its controls come up
/// with the raise clip, to the frame it is lowered. Inside it the photo screen switches between
/// live view and still as the shot goes, whatever the controls do meanwhile.
class CameraModeView : public Component {
public:
    static constexpr const char* kTypeName = "CameraModeView";
    static void Describe(TypeBuilder<CameraModeView>& t);

    /// The photo camera whose mode is followed.
    Ref<CameraPhotoController> _cameraPhotoController{"_cameraPhotoController"};
    /// The view: the group that holds the photo screen.
    Ref<SceneObject> _view{"_view"};

    void OnFirstFrame() override;
    void OnLateUpdate() override;
};

}  // namespace sq
