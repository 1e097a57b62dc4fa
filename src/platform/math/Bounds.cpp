/*
 * Builds axis-aligned boxes and answers containment, overlap and ray queries on them. A box is
 * stored as centre and half size, so growing and transforming work on corners and return through
 * FromMinMax, which orders them per axis and keeps the extents non-negative.
 */
#include "platform/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace sq {
namespace {

// A direction component this small never leaves its slab within any distance we care about;
// treating it as zero avoids 0 * inf when the origin sits on a slab face.
constexpr float kTinyDirection = 1e-12f;

}  // namespace

Bounds Bounds::FromMinMax(Vec3 a, Vec3 b) {
    const Vec3 lo = glm::min(a, b);
    const Vec3 hi = glm::max(a, b);
    // Corners x = 3 and x = 1 give lo 1 and hi 3, so centre 2 and extent 1.
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds Bounds::FromCenterSize(Vec3 c, Vec3 size) {
    return {c, glm::abs(size) * 0.5f};
}

// A default box is the single point at the origin, so growing one keeps the origin inside; start
// from the first point instead.
void Bounds::Encapsulate(Vec3 p) {
    *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(Vec3 p) const {
    const Vec3 lo = min();
    const Vec3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vec3 lo = min();
    const Vec3 hi = max();
    const Vec3 otherLo = other.min();
    const Vec3 otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

Bounds Bounds::Transformed(const Mat4& m) const {
    // Starts inside out, so the first corner replaces both limits.
    Vec3 lo{std::numeric_limits<float>::infinity()};
    Vec3 hi{-std::numeric_limits<float>::infinity()};
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks the side on one axis: corner 5 (binary 101) is +x, -y, +z.
        const Vec3 sign{(corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                        (corner & 4) ? 1.0f : -1.0f};
        const Vec3 p = Vec3(m * Vec4(center + extents * sign, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return FromMinMax(lo, hi);
}

bool Bounds::IntersectRay(const Ray& ray, float& t) const {
    // Slab test: the ray is inside the box between the largest entry and the smallest exit.
    const Vec3 lo = min();
    const Vec3 hi = max();
    // Starting at 0 rejects boxes behind the origin, whose exit is negative, and yields 0 from
    // inside.
    float enter = 0.0f;
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        if (std::fabs(d) < kTinyDirection) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        // Parameters count in lengths of ray.direction. With origin -5, direction 1 and slab -1 to
        // 1, they are 4 and 6.
        float tNear = (lo[axis] - o) / d;
        float tFar = (hi[axis] - o) / d;
        // A negative direction meets the high face first.
        if (tNear > tFar) std::swap(tNear, tFar);
        enter = std::max(enter, tNear);
        exit = std::min(exit, tFar);
        if (enter > exit) return false;
    }
    // Written only on a hit; a miss leaves the caller's value alone.
    t = enter;
    return true;
}

}  // namespace sq
