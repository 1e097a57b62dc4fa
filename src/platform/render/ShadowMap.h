#pragma once
#include "platform/render/GlGeneration.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <glm/vec4.hpp>

#include "platform/math/Math.h"

namespace sq {

// The sun's depth map: a square depth texture (with comparison on, for soft filtered lookups)
// and the framebuffer that draws into it, plus the fitting of the light's view to what a camera
// sees. Throws std::runtime_error when the driver cannot make it. Needs a GL context.
class ShadowMap {
public:
    // What part of the world the map covers, seen from the light.
    struct Fit {
        Mat4 lightViewProj{1.f};  // world to the light's clip space
        Vec3 center{0.f};         // world centre of the covered sphere (on the texel grid)
        float radius = 0.f;       // world radius of the covered sphere
        float texelWorld = 0.f;   // world size of one texel
    };

    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Texels along each side.
    int Size() const { return size_; }
    // The depth texture (compare mode on, linear filter: each lookup is a 2x2 comparison filter).
    GLuint DepthTexture() const { return depth_; }
    // Draws into the map from now on (viewport the whole map, depth cleared by the caller).
    void Bind() const;
    // Takes over the depth of `other` (a map of the same size): the kept casters' map under this
    // frame's moving ones. All of it, or the texels x0 <= x < x1, y0 <= y < y1 of `area`.
    void CopyFrom(const ShadowMap& other) const;
    void CopyFrom(const ShadowMap& other, const glm::ivec4& area) const;
    // The context the names belong to.
    uint64_t generation() const { return generation_; }

    // The light's view over the part of a camera's view from its near plane out to `distance`:
    // a sphere round that slice (its radius does not change as the camera turns), seen along
    // `dirToLight` reversed, its centre moved onto whole texels of the light's view so the map's
    // texels stay put on the ground while the camera turns or moves. The centre moves in steps of
    // a few metres (the sphere is that much larger), so the light's view stays the same while the
    // camera moves a little and a kept map of the casters that stand still stays good; the
    // radius changes only with the field of view. `casterReach` is how far
    // beyond the sphere, towards the light, casters are still caught (tall trees).
    static Fit FitToView(const Mat4& cameraToWorld, float fovYDegrees, float aspect, float nearPlane,
                         float distance, Vec3 dirToLight, int mapSize, float casterReach);

    // The texels (x0, y0, x1, y1, ends excluded) of a map of `mapSize` seen through
    // `lightViewProj` that a box of the world can touch, `pad` texels more on each side, clamped
    // to the map.
    static glm::ivec4 TexelArea(const Mat4& lightViewProj, int mapSize, Vec3 boxMin, Vec3 boxMax, int pad);

private:
    int size_ = 0;
    GLuint depth_ = 0;
    GLuint fbo_ = 0;
    uint64_t generation_ = GlGeneration();
};

}  // namespace sq
