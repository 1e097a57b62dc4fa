#include "GameTypes.h"

#include "camera/CameraTypes.h"
#include "core/CoreTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/path/PathTypes.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/UiWidgetTypes.h"
#include "player/PlayerTypes.h"
#include "player/interact/InteractTypes.h"
#include "quests/QuestTypes.h"
#include "quests/talk/TalkTypes.h"
#include "story/StoryTypes.h"
#include "targeting/TargetingTypes.h"
#include "world/WorldTypes.h"
#include "world/birds/BirdTypes.h"
#include "world/monsters/MonsterTypes.h"
#include "world/walkers/WalkerTypes.h"

namespace sq {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterPathTypes();
    RegisterAudioTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
    RegisterUiWidgetTypes();
    RegisterCoreTypes();
    RegisterCameraTypes();
    RegisterPlayerTypes();
    RegisterTargetingTypes();
    RegisterQuestTypes();
    RegisterWorldTypes();
    RegisterBirdTypes();
    RegisterMonsterTypes();
    RegisterTalkTypes();
    RegisterWalkerTypes();
    RegisterInteractTypes();
    RegisterStoryTypes();
}

}  // namespace sq
