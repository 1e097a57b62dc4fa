#include "camera/CameraTypes.h"

#include "camera/CameraPhotoController.h"

namespace sq {

void RegisterCameraTypes() { TypeRegistry::Ensure<CameraPhotoController>(); }

}  // namespace sq
