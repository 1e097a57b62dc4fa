#pragma once
// Exact ray tests against the primitive shapes (internal to the physics folder). Bullet's own
// ray tests on convex shapes iterate GJK to a tolerance; these are closed-form, exact and several
// times faster, which matters for a thousand rays a frame.
//
// Every test takes a ray in the shape's local space with a unit direction and reports the entry
// distance t in [0, maxT] and the outward surface normal there. A ray starting inside the shape
// does not hit it (as with Bullet and the engines game programmers know).
#include "platform/math/MathTypes.h"

namespace sq::rayshapes {

/// Sphere of `radius` at the origin.
bool Sphere(Vec3 origin, Vec3 dir, float maxT, float radius, float& t, Vec3& normal);
/// Box of half extents `half` centred at the origin.
bool Box(Vec3 origin, Vec3 dir, float maxT, Vec3 half, float& t, Vec3& normal);
/// Capsule along Y centred at the origin: its axis runs from -halfHeight to +halfHeight.
bool Capsule(Vec3 origin, Vec3 dir, float maxT, float radius, float halfHeight, float& t, Vec3& normal);

}  // namespace sq::rayshapes
