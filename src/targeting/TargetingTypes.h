#pragma once

namespace sq {

/// Registers the targeting component types with the scene's type registry.
void RegisterTargetingTypes();

}  // namespace sq
