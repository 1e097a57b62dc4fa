/*
 * Makes one Ensure call per walker component type; a type that is added here needs a call of its
 * own.
 */
#include "world/walkers/WalkerTypes.h"

#include "world/walkers/NPCMovePath.h"
#include "world/walkers/NpcFollowPath.h"
#include "world/walkers/NpcMove.h"
#include "world/walkers/NpcTriggerCheck.h"

namespace sq {

void RegisterWalkerTypes() {
    TypeRegistry::Ensure<NpcMove>();
    TypeRegistry::Ensure<NPCMovePath>();
    TypeRegistry::Ensure<NpcFollowPath>();
    TypeRegistry::Ensure<NpcTriggerCheck>();
}

}  // namespace sq
