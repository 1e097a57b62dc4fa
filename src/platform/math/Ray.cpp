/*
 * Builds rays with normalised directions, so Plane::Raycast's t is a length.
 */
#include "platform/math/Ray.h"

#include "platform/math/Math.h"

namespace sq {

Ray::Ray(Vec3 from, Vec3 dir) : origin(from), direction(Normalize(dir)) {}

}  // namespace sq
