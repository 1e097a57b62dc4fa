#include "camera/CameraPhotoController.h"

namespace sq {

void CameraPhotoController::Describe(TypeBuilder<CameraPhotoController>& t) {
    t.Field("_valueScaleZoom", &CameraPhotoController::_valueScaleZoom)
        .Field("_maxValueZoom", &CameraPhotoController::_maxValueZoom)
        .Field("_minValueZoom", &CameraPhotoController::_minValueZoom)
        .Validate([](const CameraPhotoController& c) -> std::optional<std::string> {
            // The zoom ratio divides by the weakest zoom.
            if (c._minValueZoom <= 0.f) return "a _minValueZoom above 0 degrees (the widest field of view)";
            if (c._maxValueZoom <= 0.f || c._maxValueZoom > c._minValueZoom) {
                return "0 < _maxValueZoom <= _minValueZoom (the narrowest field of view, degrees)";
            }
            return std::nullopt;
        });
}

}  // namespace sq
