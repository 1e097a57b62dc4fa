#pragma once
#include "world/birds/BirdFlight.h"

namespace sq {

/// Coming back: the bird glides down to its cell and starts eating when it lands. It stays
/// unphotographable until then.
class BirdFlyDow : public BirdFlight {
public:
    /// Flying flag on, then the flight down (out-cubic over durationDown); eats on arrival.
    void EnterState(Bird& bird) override;

protected:
    /// (start + end) / 3: a third of the sum, measured from the parent's origin.
    Vec3 ControlBase(Vec3 start, Vec3 end) const override;
};

}  // namespace sq
