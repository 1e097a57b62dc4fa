#pragma once

#include "platform/math/MathPrint.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Ray.h"

namespace sq {

// An axis-aligned box: a centre and the half size along each axis (extents >= 0).
// Bounds{center, extents} sets the fields; use FromMinMax / FromCenterSize for the other forms.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    // The box spanning the two corners, given in any order per axis.
    static Bounds FromMinMax(Vec3 a, Vec3 b);
    // The box of the given full size around center.
    static Bounds FromCenterSize(Vec3 center, Vec3 size);

    // center - extents.
    Vec3 min() const { return center - extents; }
    // center + extents.
    Vec3 max() const { return center + extents; }
    // 2 * extents.
    Vec3 size() const { return extents * 2.0f; }

    // Grows the box to hold p.
    void Encapsulate(Vec3 p);
    // Grows the box to hold other.
    void Encapsulate(const Bounds& other);
    // True when p is inside or on the surface.
    bool Contains(Vec3 p) const;
    // True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    // The axis-aligned box around the 8 corners transformed by the affine matrix m.
    Bounds Transformed(const Mat4& m) const;
    // Distance t along the ray to where it enters the box (0 when the origin is inside);
    // false when the ray misses or the box lies behind it.
    bool IntersectRay(const Ray& ray, float& t) const;

    // Exact field-wise equality.
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace sq
