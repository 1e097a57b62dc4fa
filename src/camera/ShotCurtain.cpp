#include "camera/ShotCurtain.h"

#include "camera/CameraPhotoController.h"
#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"

namespace sq {

void ShotCurtain::Describe(TypeBuilder<ShotCurtain>& t) {
    t.Field("_cameraPhotoController", &ShotCurtain::_cameraPhotoController)
        .Field("_photoScreen", &ShotCurtain::_photoScreen)
        .Field("_curtain", &ShotCurtain::_curtain);
}

void ShotCurtain::OnFirstFrame() {
    if (SceneObject* curtain = _curtain.get()) curtain->SetActive(false);
}

void ShotCurtain::OnLateUpdate() {
    SceneObject* curtain = _curtain.get();
    const CameraPhotoController* camera = _cameraPhotoController.get();
    const SceneObject* screen = _photoScreen.get();
    // With a reference missing, the curtain keeps its present state.
    if (!curtain || !camera || !screen) return;
    const bool up = !camera->canPhoto() && !screen->activeSelf();
    // SetActive is called only when the state changes.
    if (curtain->activeSelf() != up) curtain->SetActive(up);
}

}  // namespace sq
