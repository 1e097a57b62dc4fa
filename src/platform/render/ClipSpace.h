#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace sq {

// The one place our left-handed view space (camera looking along +Z, Y up, X right) meets GL:
// turns a GL (right-handed, -Z forward) projection into one that takes our view space to clip
// space. Screen left/right and up/down are unchanged; only depth is flipped.
glm::mat4 GlClipFromLeftHanded(const glm::mat4& glProjection);
// Perspective projection for our view space, GL clip space out; vertical field of view in degrees.
glm::mat4 PerspectiveGl(float fovYDegrees, float aspect, float nearZ, float farZ);
// Orthographic projection for our view space, GL clip space out; bounds in view units.
glm::mat4 OrthographicGl(float left, float right, float bottom, float top, float nearZ,
                         float farZ);
// View matrix (world to view) of a camera at `eye` looking at `target`, left-handed.
glm::mat4 LookAtLeftHanded(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up);

}  // namespace sq
