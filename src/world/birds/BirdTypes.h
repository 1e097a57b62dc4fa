#pragma once

namespace sq {

/// Registers the birds, their zone, grid and feeding spot with the scene's type registry.
void RegisterBirdTypes();

}  // namespace sq
