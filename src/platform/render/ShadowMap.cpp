#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sq {

namespace {

// The covered sphere's radius is rounded up to this (world units): float noise in the corners
// of the view slice must not change the texel size from one frame to the next.
constexpr float kRadiusStep = 0.25f;
// The covered sphere's centre moves on a grid this fine (world units, rounded down to whole
// texels) and its radius is this much larger, so any view inside a grid cell is covered by the
// same light view.
constexpr float kRefitStep = 2.5f;

}  // namespace

ShadowMap::ShadowMap(int size) : size_(std::max(1, size)) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, size_, size_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &depth_);
        fbo_ = depth_ = 0;
        throw std::runtime_error("ShadowMap: a " + std::to_string(size_) + "x" + std::to_string(size_) +
                                 " depth framebuffer is not complete (status " + std::to_string(status) + ")");
    }
}

ShadowMap::~ShadowMap() {
    if (generation_ != GlGeneration()) return;  // names of a context that is gone
    if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
    if (depth_ != 0) glDeleteTextures(1, &depth_);
}

void ShadowMap::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
}

void ShadowMap::CopyFrom(const ShadowMap& other) const { CopyFrom(other, glm::ivec4(0, 0, size_, size_)); }

void ShadowMap::CopyFrom(const ShadowMap& other, const glm::ivec4& area) const {
    const int n = std::min(size_, other.size_);
    const int x0 = std::clamp(area.x, 0, n), y0 = std::clamp(area.y, 0, n);
    const int x1 = std::clamp(area.z, 0, n), y1 = std::clamp(area.w, 0, n);
    if (x1 <= x0 || y1 <= y0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, other.fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
}

glm::ivec4 ShadowMap::TexelArea(const Mat4& lightViewProj, int mapSize, Vec3 boxMin, Vec3 boxMax, int pad) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y, (i & 4) ? boxMax.z : boxMin.z);
        const Vec4 clip = lightViewProj * Vec4(corner, 1.f);
        for (int a = 0; a < 2; ++a) {
            // The light's view is orthographic (w stays 1); texel coordinates from clip space.
            const float t = (clip[a] / clip.w * 0.5f + 0.5f) * static_cast<float>(mapSize);
            lo[a] = std::min(lo[a], t);
            hi[a] = std::max(hi[a], t);
        }
    }
    const float limit = static_cast<float>(mapSize);
    auto edge = [&](float v) { return static_cast<int>(std::clamp(v, 0.f, limit)); };
    return glm::ivec4(edge(std::floor(lo[0]) - static_cast<float>(pad)), edge(std::floor(lo[1]) - static_cast<float>(pad)),
                      edge(std::ceil(hi[0]) + static_cast<float>(pad)), edge(std::ceil(hi[1]) + static_cast<float>(pad)));
}

ShadowMap::Fit ShadowMap::FitToView(const Mat4& cameraToWorld, float fovYDegrees, float aspect, float nearPlane,
                                    float distance, Vec3 dirToLight, int mapSize, float casterReach) {
    Fit fit;
    const float tanHalf = std::tan(glm::radians(std::clamp(fovYDegrees, 1.f, 179.f)) * 0.5f);
    const float zNear = std::max(nearPlane, 0.f);
    const float zFar = std::max(distance, zNear + 1e-3f);
    Vec3 corners[8];
    int k = 0;
    for (const float z : {zNear, zFar}) {
        const float h = z * tanHalf;
        const float w = h * std::max(aspect, 1e-3f);
        for (const float sx : {-1.f, 1.f}) {
            for (const float sy : {-1.f, 1.f}) corners[k++] = TransformPoint(cameraToWorld, Vec3(sx * w, sy * h, z));
        }
    }
    Vec3 center(0.f);
    for (const Vec3& c : corners) center += c;
    center /= 8.f;
    float radius = 0.f;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - center));
    radius = std::ceil(radius / kRadiusStep) * kRadiusStep + kRefitStep;

    Vec3 toLight = Normalize(dirToLight);
    if (glm::length(toLight) == 0.f) toLight = Vec3(0.f, 1.f, 0.f);
    const Quat rotation = LookRotation(-toLight, std::abs(toLight.y) > 0.99f ? Vec3(0.f, 0.f, 1.f) : kVecUp);
    const Vec3 right = rotation * Vec3(1.f, 0.f, 0.f);
    const Vec3 up = rotation * Vec3(0.f, 1.f, 0.f);
    const Vec3 forward = rotation * Vec3(0.f, 0.f, 1.f);
    const int size = std::max(1, mapSize);
    fit.texelWorld = 2.f * radius / static_cast<float>(size);
    // Steps of whole texels across the light's view: the grid the map's texels sit on is then
    // fixed in the world, so edges do not crawl as the view slides over it. The centre is at most
    // half a step from the view's own on each axis, less than the radius's margin.
    const float step = std::max(1.f, std::floor(kRefitStep / fit.texelWorld)) * fit.texelWorld;
    const float cx = std::round(glm::dot(center, right) / step) * step;
    const float cy = std::round(glm::dot(center, up) / step) * step;
    const float cz = std::round(glm::dot(center, forward) / step) * step;
    fit.center = right * cx + up * cy + forward * cz;
    fit.radius = radius;
    const float reach = std::max(casterReach, 0.f);
    const Vec3 eye = fit.center - forward * (radius + reach);
    fit.lightViewProj = OrthoLH(radius, 1.f, 0.f, 2.f * radius + reach) * ViewMatrix(eye, rotation);
    return fit;
}

}  // namespace sq
