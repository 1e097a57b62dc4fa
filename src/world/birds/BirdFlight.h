#pragma once
#include "platform/math/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "world/birds/BaseStateObject.h"

namespace sq {

class Bird;

/// What the two flight states share: a curved flight from where the bird is to its target
/// position through one sideways-displaced middle point, and turning the bird every frame to
/// face its horizontal direction of travel.
class BirdFlight : public BaseStateObject<Bird> {
public:
    /// The bird's local position when the current flight began (the path's first point).
    Vec3 startPoint{0.f};
    /// The bird's world position when this state last turned it, or when the flight began.
    Vec3 posTemp{0.f};

    /// Turns the bird along its sideways travel (see RotateDirection).
    void UpdateState(Bird& bird) override;

    /// The flight's middle point: this state's base point between start and end, moved by the
    /// bird's pathRandomRange on x and on z, each way drawn at random (x first).
    Vec3 CalculateControlPoint(Vec3 start, Vec3 end, const Bird& bird) const;
    /// `value` or `-value`, drawn with even odds.
    static float Random2Value(float value);

protected:
    /// Where the middle point sits before its sideways shift.
    virtual Vec3 ControlBase(Vec3 start, Vec3 end) const = 0;
    /// Stops the bird's flight (without its completion), then flies it to its target position;
    /// the heading is measured from here on. Returns the flight, for a completion.
    Tween Fly(Bird& bird, float duration, Ease ease);
    /// Faces the bird along its horizontal travel since `posTemp` once that is a millimetre or
    /// more; less (straight up or down, standing still) keeps the rotation and `posTemp`.
    void RotateDirection(Bird& bird);
};

}  // namespace sq
