/*
 * Registers the talker components, the girl and the night monster, with the type registry.
 */
#include "quests/talk/TalkTypes.h"

#include "platform/core/TypeRegistry.h"
#include "quests/talk/GirlController.h"
#include "quests/talk/MonsterNightNpc.h"

namespace sq {

void RegisterTalkTypes() {
    TypeRegistry::Ensure<GirlController>();
    TypeRegistry::Ensure<MonsterNightNpc>();
}

}  // namespace sq
