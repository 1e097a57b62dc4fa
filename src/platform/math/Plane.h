#pragma once

#include "platform/math/MathPrint.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Ray.h"

namespace sq {

// The points p with dot(normal, p) + distance == 0; normal is unit length. The positive side,
// where the normal points, is where dot(normal, p) + distance > 0.
struct Plane {
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    // The ground plane y = 0, facing up.
    constexpr Plane() = default;
    // dot(n, p) + d == 0 with n normalised (d is scaled along, so the plane stays the same).
    Plane(Vec3 n, float d);
    // The plane through point facing n (normalised).
    Plane(Vec3 n, Vec3 point);
    // The plane through a, b, c with normal cross(b - a, c - a): clockwise seen from the
    // positive side. Collinear points give a zero normal, which no ray hits.
    Plane(Vec3 a, Vec3 b, Vec3 c);

    // Signed distance of p: positive on the normal's side.
    float GetDistanceToPoint(Vec3 p) const;
    // True when p lies on the positive side.
    bool GetSide(Vec3 p) const;
    // The point of the plane nearest to p.
    Vec3 ClosestPointOnPlane(Vec3 p) const;
    // The same plane facing the other way.
    Plane Flipped() const;
    // Distance t along the ray to the plane; true only when the ray meets it ahead (t > 0).
    // Behind, t is negative; parallel (or a zero normal), t is 0.
    bool Raycast(const Ray& ray, float& t) const;
};

}  // namespace sq
