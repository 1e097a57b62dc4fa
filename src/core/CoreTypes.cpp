/*
 * Enters seven component types in the type registry, one Ensure call per type; a component missing
 * from this list is not registered by this function, even if its header is included.
 */
#include "core/CoreTypes.h"

#include "core/CanvasManager.h"
#include "core/CanvasScale.h"
#include "core/DebugText.h"
#include "core/EventManager.h"
#include "core/FixCameraAspectRadio.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"

namespace sq {

void RegisterCoreTypes() {
    TypeRegistry::Ensure<EventManager>();
    TypeRegistry::Ensure<GameManager>();
    TypeRegistry::Ensure<CanvasScale>();
    TypeRegistry::Ensure<FixCameraAspectRadio>();
    TypeRegistry::Ensure<CanvasManager>();
    TypeRegistry::Ensure<DebugText>();
    TypeRegistry::Ensure<SoundManager>();
}

}  // namespace sq
