#include "platform/render/ClipSpace.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace sq {

// The explicit RH_NO / LH forms keep us independent of any GLM_FORCE_* setting elsewhere.
glm::mat4 GlClipFromLeftHanded(const glm::mat4& glProjection) {
    // Our +Z forward is GL's -Z forward: mirror depth before GL's projection sees it.
    return glProjection * glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
}

glm::mat4 PerspectiveGl(float fovYDegrees, float aspect, float nearZ, float farZ) {
    return GlClipFromLeftHanded(glm::perspectiveRH_NO(glm::radians(fovYDegrees), aspect, nearZ, farZ));
}

glm::mat4 OrthographicGl(float left, float right, float bottom, float top, float nearZ,
                         float farZ) {
    return GlClipFromLeftHanded(glm::orthoRH_NO(left, right, bottom, top, nearZ, farZ));
}

glm::mat4 LookAtLeftHanded(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
    return glm::lookAtLH(eye, target, up);
}

}  // namespace sq
