#include "quests/QuestTypes.h"

#include "quests/DialogAnchor.h"
#include "quests/DialogBubbleFit.h"
#include "quests/DialogNightLines.h"
#include "quests/DialogIcon.h"
#include "quests/DialogNPCController.h"
#include "quests/DialogNpc.h"
#include "quests/NpcControl.h"
#include "quests/PopupQuest.h"
#include "quests/QuestChecklist.h"
#include "quests/QuestManager.h"
#include "quests/QuestNPC.h"
#include "quests/QuestScreen.h"
#include "quests/ShotVerdict.h"
#include "quests/SlowTextDisplay.h"

namespace sq {

void RegisterQuestTypes() {
    TypeRegistry::Ensure<QuestNPC>();
    TypeRegistry::Ensure<NpcControl>();
    TypeRegistry::Ensure<QuestManager>();
    TypeRegistry::Ensure<QuestScreen>();
    TypeRegistry::Ensure<PopupQuest>();
    TypeRegistry::Ensure<QuestChecklist>();
    TypeRegistry::Ensure<DialogNPCController>();
    TypeRegistry::Ensure<DialogIcon>();
    TypeRegistry::Ensure<DialogNpc>();
    TypeRegistry::Ensure<SlowTextDisplay>();
    TypeRegistry::Ensure<DialogAnchor>();
    TypeRegistry::Ensure<DialogNightLines>();
    TypeRegistry::Ensure<DialogBubbleFit>();
    TypeRegistry::Ensure<ShotVerdict>();
}

}  // namespace sq
