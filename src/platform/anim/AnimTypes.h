#pragma once

namespace sq {

/// Registers the animation component types (the Animator) so scene files can use them.
void RegisterAnimTypes();

}  // namespace sq
