/*
 * Makes the bird a target again and starts its eating animation.
 */
#include "world/birds/BirdEat.h"

#include "targeting/TargetObject.h"
#include "world/birds/Bird.h"

namespace sq {

void BirdEat::EnterState(Bird& bird) {
    bird.GetTargetObject().SetEnabled(true);
    bird.PlayAnimEat();
}

}  // namespace sq
