#include "quests/talk/MonsterNightNpc.h"

#include "platform/anim/Animator.h"
#include "platform/core/FieldJson.h"
#include "world/monsters/LightController.h"

namespace sq {

void MonsterNightNpc::Describe(TypeBuilder<MonsterNightNpc>& t) {
    t.Field("_animator", &MonsterNightNpc::_animator)
        .Field("stringTriggerTalk", &MonsterNightNpc::stringTriggerTalk)
        .Operation("TalkAction", &MonsterNightNpc::TalkAction);
}

void MonsterNightNpc::TalkAction() {
    PlayAnimationTalk();
    // With no LightController instance the monster still talks and the night change is skipped.
    if (LightController* night = LightController::Instance()) night->ChangeNight();
}

void MonsterNightNpc::PlayAnimationTalk() {
    _animator->SetTrigger(stringTriggerTalk);
}

}  // namespace sq
