#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class CameraPhotoController;

/// The shutter's blackout: between the shutter and the still, while neither the live view nor the
/// photo screen is up, shows a dark full-screen curtain instead of letting the world behind the
/// camera canvas show through.
class ShotCurtain : public Component {
public:
    static constexpr const char* kTypeName = "ShotCurtain";
    static void Describe(TypeBuilder<ShotCurtain>& t);

    /// The photo camera whose shot is followed.
    Ref<CameraPhotoController> _cameraPhotoController{"_cameraPhotoController"};
    /// The photo screen (live view and still); the curtain is never up while it is shown.
    Ref<SceneObject> _photoScreen{"_photoScreen"};
    /// The curtain itself (a full-screen image below the photo screen).
    Ref<SceneObject> _curtain{"_curtain"};

    void OnFirstFrame() override;
    void OnLateUpdate() override;
};

}  // namespace sq
