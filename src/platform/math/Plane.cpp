/*
 * Builds planes with a normalised normal and answers distance, side, projection and ray queries
 * through the one signed-distance formula.
 */
#include "platform/math/Plane.h"

#include <cmath>

#include "platform/math/Math.h"

namespace sq {
namespace {

// Below this |cos| between ray and plane normal the ray runs along the plane: the hit distance
// would be noise.
constexpr float kParallelCos = 1e-6f;

}  // namespace

Plane::Plane(Vec3 n, float d) {
    const float length = Magnitude(n);
    if (length > kNormalizeEpsilon) {
        normal = n / length;
        // Scaling d by the same length keeps the points unchanged: (0, 2, 0) with d = -4 becomes
        // (0, 1, 0) with -2, still y = 2.
        distance = d / length;
    } else {
        normal = Vec3{0.0f};
        distance = d;
    }
}

// The member normal is declared before distance, so it is already normalised when distance reads
// it.
Plane::Plane(Vec3 n, Vec3 point) : normal(Normalize(n)), distance(-glm::dot(normal, point)) {}

Plane::Plane(Vec3 a, Vec3 b, Vec3 c)
    : normal(Normalize(glm::cross(b - a, c - a))), distance(-glm::dot(normal, a)) {}

float Plane::GetDistanceToPoint(Vec3 p) const {
    return glm::dot(normal, p) + distance;
}

bool Plane::GetSide(Vec3 p) const {
    return GetDistanceToPoint(p) > 0.0f;
}

Vec3 Plane::ClosestPointOnPlane(Vec3 p) const {
    return p - normal * GetDistanceToPoint(p);
}

Plane Plane::Flipped() const {
    Plane flipped;
    flipped.normal = -normal;
    flipped.distance = -distance;
    return flipped;
}

bool Plane::Raycast(const Ray& ray, float& t) const {
    const float along = glm::dot(ray.direction, normal);
    if (std::fabs(along) < kParallelCos) {
        t = 0.0f;
        return false;
    }
    // An origin 3 above the plane with along = -1 gives t = 3; an origin exactly on the plane
    // gives 0 and counts as a miss.
    t = -GetDistanceToPoint(ray.origin) / along;
    return t > 0.0f;
}

}  // namespace sq
