#include "core/CoreTypes.h"

#include "core/EventManager.h"

namespace sq {

void RegisterCoreTypes() { TypeRegistry::Ensure<EventManager>(); }

}  // namespace sq
