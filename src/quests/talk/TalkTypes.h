#pragma once

namespace sq {

/// Registers the talking characters' component types with the scene's type registry.
void RegisterTalkTypes();

}  // namespace sq
