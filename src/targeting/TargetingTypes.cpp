/*
 * Registers the five targeting component types, one Ensure call for each, so a new component type
 * in this group needs its own line here.
 */
#include "targeting/TargetingTypes.h"

#include "targeting/ArrowIcon.h"
#include "targeting/ArrowTargetManager.h"
#include "targeting/TargetIcon.h"
#include "targeting/TargetIconManager.h"
#include "targeting/TargetObject.h"

namespace sq {

void RegisterTargetingTypes() {
    TypeRegistry::Ensure<TargetObject>();
    TypeRegistry::Ensure<TargetIcon>();
    TypeRegistry::Ensure<TargetIconManager>();
    TypeRegistry::Ensure<ArrowTargetManager>();
    TypeRegistry::Ensure<ArrowIcon>();
}

}  // namespace sq
