#pragma once

namespace sq {

/// Registers the world component types with the scene's type registry.
void RegisterWorldTypes();

}  // namespace sq
