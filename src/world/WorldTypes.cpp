#include "world/WorldTypes.h"

#include "world/CameraControllTarget.h"
#include "world/CameraLookAtPlayer.h"
#include "world/FollowCameraClearance.h"
#include "world/LookAtCamera.h"

namespace sq {

void RegisterWorldTypes() {
    TypeRegistry::Ensure<CameraLookAtPlayer>();
    TypeRegistry::Ensure<CameraControllTarget>();
    TypeRegistry::Ensure<LookAtCamera>();
    TypeRegistry::Ensure<FollowCameraClearance>();
}

}  // namespace sq
