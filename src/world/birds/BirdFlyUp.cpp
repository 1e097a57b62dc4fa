#include "world/birds/BirdFlyUp.h"

#include "targeting/TargetObject.h"
#include "world/birds/Bird.h"

namespace sq {

void BirdFlyUp::EnterState(Bird& bird) {
    bird.PlayAnimFly();
    bird.GetTargetObject().SetEnabled(false);
    // No completion: the bird hovers at its target until the zone calls it down.
    Fly(bird, bird.durationUp, Ease::InOutQuart);
}

Vec3 BirdFlyUp::ControlBase(Vec3 start, Vec3 end) const { return (start + end) * 0.5f; }

}  // namespace sq
