/*
 * Makes PathCreator known to the type registry through TypeRegistry::Ensure.
 */
#include "platform/path/PathTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/path/PathCreator.h"

namespace sq {

void RegisterPathTypes() { TypeRegistry::Ensure<PathCreator>(); }

}  // namespace sq
