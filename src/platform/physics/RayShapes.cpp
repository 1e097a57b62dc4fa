#include "platform/physics/RayShapes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace sq::rayshapes {
namespace {

// Below this the ray runs parallel to a box face or the capsule axis (direction component).
constexpr float kParallel = 1e-8f;

// Entry distance into a sphere at `center`, for an origin outside it.
bool SphereAt(Vec3 origin, Vec3 dir, Vec3 center, float radius, float& t) {
    const Vec3 oc = origin - center;
    const float b = glm::dot(oc, dir);
    const float c = glm::dot(oc, oc) - radius * radius;
    if (c <= 0.f || b >= 0.f) return false;  // inside, or pointing away
    const float h = b * b - c;
    if (h < 0.f) return false;
    t = -b - std::sqrt(h);
    return true;
}

}  // namespace

bool Sphere(Vec3 origin, Vec3 dir, float maxT, float radius, float& t, Vec3& normal) {
    if (!SphereAt(origin, dir, Vec3(0.f), radius, t) || t > maxT) return false;
    t = std::max(t, 0.f);
    normal = glm::normalize(origin + dir * t);
    return true;
}

bool Box(Vec3 origin, Vec3 dir, float maxT, Vec3 half, float& t, Vec3& normal) {
    float tNear = -INFINITY;
    float tFar = INFINITY;
    int axis = -1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (origin[i] < -half[i] || origin[i] > half[i]) inside = false;
        if (std::fabs(dir[i]) < kParallel) {
            if (origin[i] < -half[i] || origin[i] > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - origin[i]) / dir[i];
        float t2 = (half[i] - origin[i]) / dir[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
        }
        tFar = std::min(tFar, t2);
    }
    if (inside || axis < 0 || tNear > tFar || tNear < 0.f || tNear > maxT) return false;
    t = tNear;
    normal = Vec3(0.f);
    normal[axis] = dir[axis] > 0.f ? -1.f : 1.f;
    return true;
}

bool Capsule(Vec3 origin, Vec3 dir, float maxT, float radius, float halfHeight, float& t, Vec3& normal) {
    // Inside when the origin is within radius of the axis segment.
    const float yClamped = std::clamp(origin.y, -halfHeight, halfHeight);
    const Vec3 nearest(0.f, yClamped, 0.f);
    const Vec3 off = origin - nearest;
    if (glm::dot(off, off) <= radius * radius) return false;

    float best = INFINITY;
    // The side: an infinite cylinder about Y, kept where it lies between the caps.
    const float a = dir.x * dir.x + dir.z * dir.z;
    if (a > kParallel) {
        const float b = origin.x * dir.x + origin.z * dir.z;
        const float c = origin.x * origin.x + origin.z * origin.z - radius * radius;
        const float h = b * b - a * c;
        if (h >= 0.f) {
            const float ts = (-b - std::sqrt(h)) / a;
            const float y = origin.y + dir.y * ts;
            if (ts >= 0.f && y >= -halfHeight && y <= halfHeight) best = ts;
        }
    }
    // The caps.
    for (float cy : {-halfHeight, halfHeight}) {
        float tc = 0.f;
        if (SphereAt(origin, dir, Vec3(0.f, cy, 0.f), radius, tc) && tc < best) best = tc;
    }
    if (!(best <= maxT)) return false;
    t = best;
    const Vec3 p = origin + dir * t;
    normal = glm::normalize(p - Vec3(0.f, std::clamp(p.y, -halfHeight, halfHeight), 0.f));
    return true;
}

}  // namespace sq::rayshapes
