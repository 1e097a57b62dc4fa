#include "camera/CameraModeView.h"

#include <optional>
#include <string>

#include "camera/CameraPhotoController.h"
#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"

namespace sq {

void CameraModeView::Describe(TypeBuilder<CameraModeView>& t) {
    t.Field("_cameraPhotoController", &CameraModeView::_cameraPhotoController)
        .Field("_view", &CameraModeView::_view)
        .Validate([](const CameraModeView& v) -> std::optional<std::string> {
            if (v._cameraPhotoController.missing()) return "_cameraPhotoController naming the photo camera";
            if (v._view.missing()) return "_view naming the group that holds the photo screen";
            return std::nullopt;
        });
}

void CameraModeView::OnFirstFrame() { OnLateUpdate(); }

void CameraModeView::OnLateUpdate() {
    const CameraPhotoController* camera = _cameraPhotoController.get();
    SceneObject* view = _view.get();
    if (!camera || !view) return;
    // After the buttons of this frame have run, before it is drawn.
    if (view->activeSelf() != camera->isTurnOn()) view->SetActive(camera->isTurnOn());
}

}  // namespace sq
