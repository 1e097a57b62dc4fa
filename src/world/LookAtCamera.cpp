#include "world/LookAtCamera.h"

#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace sq {

void LookAtCamera::Describe(TypeBuilder<LookAtCamera>& t) {
    t.Field("mainCameraTransform", &LookAtCamera::mainCameraTransform);
}

void LookAtCamera::OnFirstFrame() {
    Camera* cam = Camera::main();
    // Looked up once, so a later change of main camera is not followed.
    mainCameraTransform = cam ? &cam->gameObject() : nullptr;
}

void LookAtCamera::OnLateUpdate() {
    SceneObject* cam = mainCameraTransform.get();
    if (!cam) {
        Log::Error("{}: the reference to the main camera is missing; set up a main camera (an object "
                   "tagged \"MainCamera\" with a Camera) before the scene starts",
                   Component::DebugName());
        return;
    }
    const Transform& view = cam->transform();
    // Aims along the camera's forward direction, not at its position, so billboards in different
    // places all stay parallel.
    transform().LookAt(transform().position() + view.forward(), view.up());
}

}  // namespace sq
