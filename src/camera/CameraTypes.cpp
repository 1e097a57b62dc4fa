#include "camera/CameraTypes.h"

#include "camera/AlbumViewer.h"
#include "camera/ButtonPhoto.h"
#include "camera/CameraModeView.h"
#include "camera/CameraPhotoController.h"
#include "camera/EffectComple.h"
#include "camera/PhotoAlbum.h"
#include "camera/PhotoOutPut.h"
#include "camera/ScreenCamera.h"
#include "camera/ShotCurtain.h"

namespace sq {

void RegisterCameraTypes() {
    TypeRegistry::Ensure<CameraPhotoController>();
    TypeRegistry::Ensure<ScreenCamera>();
    TypeRegistry::Ensure<PhotoOutPut>();
    TypeRegistry::Ensure<ButtonPhoto>();
    TypeRegistry::Ensure<EffectComple>();
    TypeRegistry::Ensure<ShotCurtain>();
    TypeRegistry::Ensure<CameraModeView>();
    TypeRegistry::Ensure<PhotoAlbum>();
    TypeRegistry::Ensure<AlbumViewer>();
}

}  // namespace sq
