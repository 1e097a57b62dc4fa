#pragma once

namespace sq {

/// Registers the UI component types with the scene's type registry.
void RegisterUiTypes();

}  // namespace sq
