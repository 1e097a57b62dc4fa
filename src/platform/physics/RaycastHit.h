#pragma once
#include "platform/math/MathTypes.h"

namespace sq {

class Collider;
class SceneObject;

/// What a ray cast hit. The pointers stay valid for the rest of the frame.
struct RaycastHit {
    /// World point where the ray met the surface.
    Vec3 point{0.f};
    /// Unit surface normal there, facing the ray's origin side.
    Vec3 normal{0.f};
    /// Distance from the ray's origin to the point.
    float distance = 0.f;
    Collider* collider = nullptr;
    /// The collider's object.
    SceneObject* object = nullptr;
};

}  // namespace sq
