#include "quests/QuestTypes.h"

#include "quests/QuestNPC.h"

namespace sq {

void RegisterQuestTypes() { TypeRegistry::Ensure<QuestNPC>(); }

}  // namespace sq
