#include "platform/render/Renderer3DShaders.h"

#include "platform/render/RenderParams.h"

#include <utility>

namespace sq::shaders3d {

namespace {

// Shared by the mesh and sky shaders so fog can fade to exactly the sky behind a point.
// Elevations are sines of the angle above the horizon; an ease-out keeps the change gentle at
// the horizon itself (no hard line where the ground meets the sky).
constexpr const char* kSkyFunction = R"(
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform vec3 u_skyGround;
uniform float u_skyExposure;
const float kSkySpan = 0.5;      // the top colour is reached 30 degrees up
const float kGroundSpan = 0.25;  // the ground colour about 15 degrees down
float EaseOut(float t) { return t * (2.0 - t); }
vec3 SkyColor(vec3 dir) {
    float y = clamp(dir.y, -1.0, 1.0);
    vec3 c = y >= 0.0 ? mix(u_skyHorizon, u_skyTop, EaseOut(clamp(y / kSkySpan, 0.0, 1.0)))
                      : mix(u_skyHorizon, u_skyGround, EaseOut(clamp(-y / kGroundSpan, 0.0, 1.0)));
    return c * u_skyExposure;
}
)";

// FLAT: normal and colour are the triangle's, from its last (provoking) vertex.
constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
out vec3 v_worldPos;
FACE out vec3 v_normal;
FACE out vec4 v_color;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = u_viewProj * world;
}
)";

constexpr const char* kMeshFragmentHead = R"(#version 300 es
precision highp float;
in vec3 v_worldPos;
FACE in vec3 v_normal;
FACE in vec4 v_color;
in vec2 v_uv;
uniform vec4 u_color;
uniform vec3 u_emissive;
uniform float u_opaque;
uniform sampler2D u_texture;
uniform vec3 u_cameraPos;
uniform vec3 u_dirToLight;
uniform vec3 u_lightColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform vec3 u_fogColor;
uniform vec4 u_fog;  // start, 1 / (end - start), on, fade to sky
uniform vec3 u_rimColor;
uniform vec4 u_pointPos[MAX_POINT_LIGHTS];    // xyz, range
uniform vec3 u_pointColor[MAX_POINT_LIGHTS];  // colour x intensity
uniform int u_pointCount;                     // lights in use, the first ones
uniform highp sampler2DShadow u_shadowMap;
uniform mat4 u_lightViewProj;
uniform vec4 u_shadow;  // on, normal offset (world), depth bias (0..1 depth), strength
out vec4 o_color;
)";

constexpr const char* kMeshFragmentBody = R"(
// A software GL runs both sides of every branch, taken or not: what a view does not use (the
// shadow map on a weak device, the lanterns and the moon's rim by day) is left out when the
// program is built, not skipped at run time.
const float kMinFogDirectionLength = 1e-4;  // closer points count as "at the camera"
const float kShadowEdge = 0.9;  // of the map's half size: shadows fade out from here to its edge
const float kRimPower = 3.0;    // how tightly the rim hugs the silhouette
#ifdef SHADOWED
// How much of the direct light reaches this point: four taps of the hardware's 2x2 comparison
// filter, half a texel apart, give a soft 3x3-texel edge.
float SunVisibility(vec3 n, float facing) {
    if (u_shadow.x < 0.5) return 1.0;
    // Pushed off the surface along its normal (more where the light grazes it): no self-shadow acne.
    vec3 p = v_worldPos + n * u_shadow.y * (1.0 + 2.0 * (1.0 - facing));
    vec4 clip = u_lightViewProj * vec4(p, 1.0);
    vec3 c = clip.xyz / clip.w * 0.5 + 0.5;
    vec2 fromCentre = abs(c.xy - 0.5) * 2.0;
    float edge = max(fromCentre.x, fromCentre.y);
    if (edge >= 1.0 || c.z >= 1.0) return 1.0;
    vec2 texel = vec2(1.0) / vec2(textureSize(u_shadowMap, 0));
    float z = c.z - u_shadow.z;
    float lit = texture(u_shadowMap, vec3(c.xy + vec2(-0.5, -0.5) * texel, z))
              + texture(u_shadowMap, vec3(c.xy + vec2(0.5, -0.5) * texel, z))
              + texture(u_shadowMap, vec3(c.xy + vec2(-0.5, 0.5) * texel, z))
              + texture(u_shadowMap, vec3(c.xy + vec2(0.5, 0.5) * texel, z));
    lit = mix(1.0, lit * 0.25, u_shadow.w);
    return mix(lit, 1.0, smoothstep(kShadowEdge, 1.0, edge));
}
#endif
void main() {
#ifdef TEXTURED
    vec4 albedo = v_color * u_color * texture(u_texture, v_uv);
#else
    vec4 albedo = v_color * u_color;  // no texture: a texture fetch costs a software GL dearly
#endif
#ifdef LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;  // a double-sided face is lit on the side we see
    float facing = dot(n, u_dirToLight);
    float diffuse = max(facing, 0.0);
#ifdef SHADOWED
    if (diffuse > 0.0) diffuse *= SunVisibility(n, diffuse);
#endif
    vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
    vec3 light = ambient + u_lightColor * diffuse;
#ifdef NIGHT_LIGHTS
    for (int i = 0; i < MAX_POINT_LIGHTS; ++i) {
        if (i >= u_pointCount) break;  // by day there are none
        vec3 toLight = u_pointPos[i].xyz - v_worldPos;
        float d2 = dot(toLight, toLight);
        float r2 = u_pointPos[i].w * u_pointPos[i].w;
        if (d2 >= r2) continue;
        float fall = 1.0 - d2 / r2;
        // Wrapped a little round the surface, so a lantern also warms the faces beside it.
        float wrap = clamp((dot(n, toLight * inversesqrt(max(d2, 1e-6))) + 0.35) / 1.35, 0.0, 1.0);
        light += u_pointColor[i] * (fall * fall * wrap);
    }
    vec3 rgb = albedo.rgb * light + u_emissive;
    if (u_rimColor != vec3(0.0)) {  // the moon's rim light, none by day
        vec3 toCamera = normalize(u_cameraPos - v_worldPos);
        float rim = pow(1.0 - clamp(dot(n, toCamera), 0.0, 1.0), kRimPower) * (1.0 - clamp(n.y, 0.0, 1.0));
        rgb += u_rimColor * rim * (0.4 + 0.6 * albedo.rgb);
    }
#else
    vec3 rgb = albedo.rgb * light + u_emissive;
#endif
#else
    vec3 rgb = albedo.rgb + u_emissive;
#endif
    vec3 toPoint = v_worldPos - u_cameraPos;
    float dist = length(toPoint);
    float fog = clamp((dist - u_fog.x) * u_fog.y, 0.0, 1.0) * u_fog.z;
    if (fog > 0.0) {  // the sky's colour only where fog shows
        vec3 fogColor = u_fog.w > 0.5 ? SkyColor(toPoint / max(dist, kMinFogDirectionLength)) : u_fogColor;
        rgb = mix(rgb, fogColor, fog);
    }
    o_color = vec4(rgb, u_opaque > 0.5 ? 1.0 : albedo.a);
}
)";

// One triangle that covers the viewport, at the far plane so anything drawn hides it. The view
// direction is found at its corners: across the screen it changes linearly (the far and near
// points of a pixel move linearly at a fixed depth), so the fragments only normalise it.
constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 u_invViewProj;
out vec3 v_dir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 nearPoint = u_invViewProj * vec4(p, -1.0, 1.0);
    vec4 farPoint = u_invViewProj * vec4(p, 1.0, 1.0);
    v_dir = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragmentHead = R"(#version 300 es
precision highp float;
in vec3 v_dir;
out vec4 o_color;
)";

constexpr const char* kSkyFragmentBody = R"(
void main() {
    o_color = vec4(SkyColor(normalize(v_dir)), 1.0);
}
)";

// Corners arrive already placed in world space, so there is no model matrix here.
constexpr const char* kBillboardVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Corner values run from -1 to 1, which the texture path maps to uvs from 0 to 1. For the dot, the
// distance is 0 in the middle, 1 at the middle of a side and about 1.41 at a corner, so the quad's
// corners come out fully transparent.
constexpr const char* kBillboardFragment = R"(#version 300 es
precision highp float;
in vec2 v_corner;
in vec4 v_color;
uniform int u_textured;
uniform sampler2D u_texture;
out vec4 o_color;
const float kDotSolidRadius = 0.55;  // of the half size: solid inside, fading to the edge
void main() {
    vec4 c = v_color;
    if (u_textured == 1) {
        c *= texture(u_texture, v_corner * 0.5 + 0.5);
    } else {
        c.a *= 1.0 - smoothstep(kDotSolidRadius, 1.0, length(v_corner));
    }
    o_color = c;
}
)";

// The shadow pass: depth only, seen from the light.
constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProj;
void main() {
    gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0));
}
)";

constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

}  // namespace

std::string DepthVertex() { return kDepthVertex; }

std::string DepthFragment() { return kDepthFragment; }

namespace {

// A #define must follow #version, so it goes in after the first line.
std::string WithDefines(std::string source, const std::string& defines) {
    source.insert(source.find('\n') + 1, defines);
    return source;
}

std::string FaceDefine(bool flat) { return flat ? "#define FACE flat\n" : "#define FACE\n"; }

}  // namespace

std::string MeshVertex(bool flat) { return WithDefines(kMeshVertex, FaceDefine(flat)); }

std::string MeshFragment(bool lit, bool textured, bool flat, bool shadowed, bool nightLights) {
    std::string source = std::string(kMeshFragmentHead) + kSkyFunction + kMeshFragmentBody;
    std::string defines = "#define MAX_POINT_LIGHTS " + std::to_string(kMaxPointLights) + "\n" + FaceDefine(flat);
    if (lit) defines += "#define LIT 1\n";
    if (textured) defines += "#define TEXTURED 1\n";
    if (lit && shadowed) defines += "#define SHADOWED 1\n";
    if (lit && nightLights) defines += "#define NIGHT_LIGHTS 1\n";
    return WithDefines(std::move(source), defines);
}

std::string SkyVertex() { return kSkyVertex; }

std::string SkyFragment() { return std::string(kSkyFragmentHead) + kSkyFunction + kSkyFragmentBody; }

std::string BillboardVertex() { return kBillboardVertex; }

std::string BillboardFragment() { return kBillboardFragment; }

}  // namespace sq::shaders3d
