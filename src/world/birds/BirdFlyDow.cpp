#include "world/birds/BirdFlyDow.h"

#include "platform/core/Callback.h"
#include "world/birds/Bird.h"

namespace sq {

void BirdFlyDow::EnterState(Bird& bird) {
    bird.PlayAnimFly();
    // The target object stays as it is: a bird coming down is photographed only once it lands.
    Fly(bird, bird.durationDown, Ease::OutCubic).OnComplete(Callback<>::Bind(&bird, &Bird::Land));
}

Vec3 BirdFlyDow::ControlBase(Vec3 start, Vec3 end) const { return (start + end) / 3.f; }

}  // namespace sq
