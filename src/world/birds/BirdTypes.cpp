/*
 * Puts each component type of the bird scenery into the type registry, with one Ensure call per
 * type.
 */
#include "world/birds/BirdTypes.h"

#include "world/birds/Bird.h"
#include "world/birds/BirdZone.h"
#include "world/birds/GridZone.h"
#include "world/birds/PosPutFood.h"

namespace sq {

void RegisterBirdTypes() {
    TypeRegistry::Ensure<Bird>();
    TypeRegistry::Ensure<BirdZone>();
    TypeRegistry::Ensure<GridZone>();
    TypeRegistry::Ensure<PosPutFood>();
}

}  // namespace sq
