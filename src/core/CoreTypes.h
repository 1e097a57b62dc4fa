#pragma once

namespace sq {

/// Registers the game-core component types with the scene's type registry.
void RegisterCoreTypes();

}  // namespace sq
