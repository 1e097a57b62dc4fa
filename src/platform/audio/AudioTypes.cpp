/*
 * Hands AudioSource to the type registry through a single Ensure call.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

void RegisterAudioTypes() { TypeRegistry::Ensure<AudioSource>(); }

}  // namespace sq
