#pragma once
#include <cstdint>

namespace sq {

/// Category of a quest (shown, never acted on).
enum class QuestType : int32_t {
    PhotoPerson = 0,
    PhotoAnimal = 1,
};

}  // namespace sq
