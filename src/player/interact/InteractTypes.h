#pragma once

namespace sq {

/// Registers the player's interaction component types with the scene's type registry.
void RegisterInteractTypes();

}  // namespace sq
