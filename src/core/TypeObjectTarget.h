#pragma once
#include <cstdint>

namespace sq {

/// The kind of a photographable target. `empty` only signals "switch every target off".
enum class TypeObjectTarget : int32_t {
    girl = 0,
    bird = 1,
    monster = 2,
    monsterNight = 3,
    empty = 4,
};

}  // namespace sq
