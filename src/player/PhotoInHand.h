#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class CameraPhotoController;
class MeshRenderer;
class Texture2D;

/// Puts the latest cropped photo on the print the character holds: while the print is shown, its
/// picture renderer's first material carries the photo camera's current crop as "_MainTex", unlit
/// so that it reads like the photo on screen.
class PhotoInHand : public Component {
public:
    static constexpr const char* kTypeName = "PhotoInHand";
    static void Describe(TypeBuilder<PhotoInHand>& t);

    /// The picture face of the held print.
    Ref<MeshRenderer> _picture{"_picture"};
    /// Where the crop comes from.
    Ref<CameraPhotoController> _cameraPhotoController{"_cameraPhotoController"};

    void OnLateUpdate() override;

private:
    std::shared_ptr<Texture2D> shown_;
};

}  // namespace sq
