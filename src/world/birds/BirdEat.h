#pragma once
#include "world/birds/BaseStateObject.h"

namespace sq {

class Bird;

/// On the ground, pecking: the bird can be photographed.
class BirdEat : public BaseStateObject<Bird> {
public:
    /// Switches the bird's target object on and its flying flag off.
    void EnterState(Bird& bird) override;
};

}  // namespace sq
