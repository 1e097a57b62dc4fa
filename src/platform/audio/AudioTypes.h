#pragma once

namespace sq {

/// Registers the audio component types with the scene's type registry.
void RegisterAudioTypes();

}  // namespace sq
