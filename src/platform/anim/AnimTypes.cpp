/*
 * Makes the type registry know the Animator component by its type.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

void RegisterAnimTypes() { TypeRegistry::Ensure<Animator>(); }

}  // namespace sq
