#pragma once
#include <cstdint>

namespace sq {

/// What a quest giver shows above its head.
enum class NpcQuestState : int32_t {
    Wait = 0,     ///< idle; waiting icon while the quest is still offered
    Talk = 1,     ///< talking: icon hidden, lines shown
    CanTalk = 2,  ///< the player is within reach: talk icon shown
    Angry = 3,    ///< has a mood picture; no giver enters it
    Done = 4,     ///< quest finished: icon and dialog hidden
};

}  // namespace sq
