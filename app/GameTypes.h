#pragma once

namespace sq {

/// Registers every component type the game's scenes use: the engine's and the game's.
void RegisterGameTypes();

}  // namespace sq
