#pragma once

namespace sq {

/// Registers the player component types with the scene's type registry.
void RegisterPlayerTypes();

}  // namespace sq
