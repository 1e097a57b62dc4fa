#pragma once
// Vector, rotation and matrix aliases and the axis constants of the engine's coordinates:
// Y up, Z forward, X right (left-handed). Include "platform/math/Math.h" for the functions.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sq {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Int2 = glm::ivec2;

// Local forward axis of every object and camera.
inline constexpr Vec3 kVecForward{0.0f, 0.0f, 1.0f};
// World and local up axis.
inline constexpr Vec3 kVecUp{0.0f, 1.0f, 0.0f};
// Local right axis.
inline constexpr Vec3 kVecRight{1.0f, 0.0f, 0.0f};
// The rotation that turns nothing (written as scalar + vector so glm's constructor order is moot).
inline constexpr Quat kQuatIdentity{1.0f, Vec3{0.0f, 0.0f, 0.0f}};

}  // namespace sq
