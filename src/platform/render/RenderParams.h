#pragma once

#include <GLES3/gl3.h>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sq {

class GpuMesh;
class RenderTarget;
class Texture;

// How one mesh is shaded: vertex colour x colour x texture, then lit (or not), emissive added.
struct Material3D {
    glm::vec4 color{1.0f};             // RGBA multiplier; alpha matters only when transparent
    const Texture* texture = nullptr;  // RGB8/RGBA8, null = white
    glm::vec3 emissive{0.0f};          // added after lighting (glowing eyes, lamps)
    bool unlit = false;                // skip the light: colour as given (still fogged)
    bool transparent = false;          // blended after the opaque pass, back to front, no depth write
    bool doubleSided = false;          // draw back faces too (thin wings, leaves), lit from both sides
};

// One mesh to draw with its model-to-world matrix.
struct DrawItem {
    const GpuMesh* mesh = nullptr;  // skipped when null or empty
    glm::mat4 model{1.0f};          // model to world
    Material3D material;
};

// One view of the scene: where it goes and how it is seen.
struct ViewParams {
    glm::mat4 view{1.0f};             // world to view (left-handed, looking along +Z)
    glm::mat4 proj{1.0f};             // view to GL clip space (PerspectiveLH / OrthoLH in Math.h)
    glm::vec3 cameraPos{0.0f};        // world position, for fog distance
    glm::ivec4 viewportPx{0};         // x, y, w, h from the bottom-left; empty = whole target
    bool clearColor = true;           // clear the viewport to `clear` first
    bool clearDepth = true;           // clear depth first
    glm::vec4 clear{0, 0, 0, 1};      // clear colour
    RenderTarget* target = nullptr;   // null = default framebuffer
};

// One directional light plus a hemisphere ambient (sky above, ground below, by normal.y).
// The defaults are the warm day look: sun about 50 degrees up, ambient that keeps shaded faces
// readable, and a flat lit ground showing its own colour (ambient + sun add up to about 1).
struct LightParams {
    glm::vec3 dirToLight{-0.45f, 0.77f, -0.45f};      // world direction towards the light
                                                      // (normalised here)
    glm::vec3 color{1.0f, 0.945f, 0.839f};            // #FFF1D6
    float intensity = 0.65f;                          // multiplies colour
    glm::vec3 skyAmbient{0.447f, 0.500f, 0.523f};     // on faces pointing up: #CFE8F2 x 0.55
    glm::vec3 groundAmbient{0.298f, 0.332f, 0.231f};  // on faces pointing down: #8A9A6B x 0.55
    glm::vec3 rimColor{0.0f};  // light on silhouettes (faces seen edge-on that don't face up):
                               // the moon's back light at night, none by day
};

// A small warm light (a lantern, a window): full at its position, fading smoothly to nothing
// at `range`.
struct PointLightParams {
    glm::vec3 position{0.0f};  // world
    float range = 5.0f;        // world units
    glm::vec3 color{1.0f};     // colour x intensity
};
// Point lights one view takes at most (the nearest ones); the rest are left out.
inline constexpr int kMaxPointLights = 4;

// The sun's (or the moon's) shadow for one view: a depth map seen from the light.
struct ShadowParams {
    GLuint depthTexture = 0;        // depth texture with comparison on; 0 = no shadows
    glm::mat4 lightViewProj{1.0f};  // world to the light's clip space
    float texelWorld = 0.05f;       // world size of one shadow-map texel (sets the bias)
    float strength = 1.0f;          // 1 = the direct light is fully blocked in shadow
};

// Linear distance fog.
struct FogParams {
    bool on = false;
    glm::vec3 color{1.0f};  // fog colour when not fading to the sky
    float start = 20.0f;    // distance from the camera where fog begins, world units
    float end = 80.0f;      // distance where it is total
    bool toSky = true;      // with the sky on, fade to the sky colour behind each point instead,
                            // so far things melt into the horizon whatever the sky looks like
};

// A vertical gradient behind everything: ground below the horizon, top straight up.
struct SkyParams {
    bool on = false;
    glm::vec3 top{0.49f, 0.78f, 0.89f};      // straight up
    glm::vec3 horizon{0.96f, 0.91f, 0.78f};  // at eye level
    glm::vec3 ground{0.96f, 0.91f, 0.78f};   // straight down
    float exposure = 1.0f;                   // multiplies all three (dusk, night)
};

// How much the 3D costs: the full look, or the fallback for devices that can't keep up.
struct RenderQuality {
    int samples = 4;         // multisampling of the 3D views (screen and render textures); 0 = off
    bool shadowMap = true;   // the sun's shadow map; off = the blob shadows under things
    int shadowMapSize = 1024;  // texels along a side
    static RenderQuality Low() { return RenderQuality{0, false, 1024}; }
};

// How billboards mix with what is behind them.
enum class BlendMode { Alpha, Additive };

// A camera-facing square (a particle).
struct Billboard {
    glm::vec3 position{0.0f};     // centre, world
    float size = 1.0f;            // edge length, world units
    glm::vec4 color{1.0f};        // RGBA
    float rotationDegrees = 0.0f; // spin in the screen plane, counter-clockwise
};

}  // namespace sq
