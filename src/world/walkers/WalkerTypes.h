#pragma once

namespace sq {

/// Registers the walking characters' component types with the scene's type registry.
void RegisterWalkerTypes();

}  // namespace sq
