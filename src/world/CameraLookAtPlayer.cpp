#include "world/CameraLookAtPlayer.h"

#include "platform/core/FieldJson.h"

namespace sq {

void CameraLookAtPlayer::Describe(TypeBuilder<CameraLookAtPlayer>& t) {
    t.Field("target", &CameraLookAtPlayer::target)
        .Field("_cameraPoint", &CameraLookAtPlayer::_cameraPoint)
        .Field("offset", &CameraLookAtPlayer::offset);
}

// Overrides whatever _cameraPoint was loaded with.
void CameraLookAtPlayer::OnFirstFrame() { _cameraPoint = &gameObject(); }

void CameraLookAtPlayer::OnLateUpdate() {
    SceneObject* followed = target.get();
    if (!followed) return;
    _cameraPoint->transform().SetPosition(followed->transform().position() + offset);
}

}  // namespace sq
