#include "world/CameraControllTarget.h"

#include "platform/core/FieldJson.h"

namespace sq {

void CameraControllTarget::Describe(TypeBuilder<CameraControllTarget>& t) {
    t.Field("_transformScreenZoneOnCam", &CameraControllTarget::_transformScreenZoneOnCam);
}

void CameraControllTarget::OnLateUpdate() {
    Transform& zone = _transformScreenZoneOnCam->transform();
    const Vec3 e = zone.eulerAngles();
    zone.SetRotation(FromEuler(Vec3(e.x, e.y, 0.f)));
}

}  // namespace sq
