#include "GameTypes.h"

#include "camera/CameraTypes.h"
#include "core/CoreTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "player/PlayerTypes.h"
#include "world/WorldTypes.h"

namespace sq {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
    RegisterCoreTypes();
    RegisterCameraTypes();
    RegisterPlayerTypes();
    RegisterWorldTypes();
}

}  // namespace sq
