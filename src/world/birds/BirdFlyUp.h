#pragma once
#include "world/birds/BirdFlight.h"

namespace sq {

/// Fleeing: the bird takes off to its target position high above a cell and hovers there until
/// it is sent down. It cannot be photographed meanwhile.
class BirdFlyUp : public BirdFlight {
public:
    /// Flying flag on, target object off, then the flight up (in-out-quart over durationUp).
    void EnterState(Bird& bird) override;

protected:
    /// The midpoint of start and end.
    Vec3 ControlBase(Vec3 start, Vec3 end) const override;
};

}  // namespace sq
