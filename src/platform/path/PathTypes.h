#pragma once

namespace sq {

/// Registers the path component types with the scene's type registry.
void RegisterPathTypes();

}  // namespace sq
