#pragma once
#include <cstdint>

namespace sq {

/// Progress of one quest, held by its quest giver.
enum class QuestState : int32_t {
    WaitActive = 0,  ///< offered, not yet accepted
    Active = 1,      ///< accepted and listed by the quest manager
    Done = 2,        ///< closed by a satisfying photo
    Failed = 3,      ///< closed without success
};

}  // namespace sq
