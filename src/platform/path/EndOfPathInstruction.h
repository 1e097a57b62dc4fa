#pragma once
#include <cstdint>

namespace sq {

/// What a distance beyond either end of a path stands for (scene files store the number).
enum class EndOfPathInstruction : int32_t {
    Loop = 0,     ///< wraps round to the start (a distance of exactly the length is the start)
    Reverse = 1,  ///< runs back and forth between the ends
    Stop = 2,     ///< stays at the nearer end; values outside 0..2 act like this too
};

}  // namespace sq
