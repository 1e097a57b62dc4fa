#pragma once

namespace sq {

/// Registers the monster and night-fall component types with the scene's type registry.
void RegisterMonsterTypes();

}  // namespace sq
