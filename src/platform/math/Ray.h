#pragma once

#include "platform/math/MathPrint.h"
#include "platform/math/MathTypes.h"

namespace sq {

// A half-line from an origin along a unit direction.
struct Ray {
    Vec3 origin{0.0f, 0.0f, 0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    // From the origin along +Z.
    constexpr Ray() = default;
    // Normalises the direction; a (near) zero direction stays zero and the ray hits nothing.
    Ray(Vec3 from, Vec3 dir);

    // origin + direction * distance.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace sq
