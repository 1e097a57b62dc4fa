#include "camera/CameraTypes.h"

#include "camera/CameraPhotoController.h"
#include "camera/PhotoOutPut.h"
#include "camera/ScreenCamera.h"

namespace sq {

void RegisterCameraTypes() {
    TypeRegistry::Ensure<CameraPhotoController>();
    TypeRegistry::Ensure<ScreenCamera>();
    TypeRegistry::Ensure<PhotoOutPut>();
}

}  // namespace sq
