#pragma once

#include <GLES3/gl3.h>

#include <memory>
#include <span>
#include <vector>

#include "platform/render/RenderParams.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace sq {

// Draws lists of meshes for one view: flat Lambert light plus hemisphere ambient, the sun's
// shadow map, a few point lights and a rim light, vertex colour x material colour x texture,
// emissive, linear fog, an optional sky gradient; opaque first (grouped to keep state changes
// few), then transparent back to front. Also draws the shadow map itself. Needs a current GL
// context.
class ShadowMap;

class Renderer3D {
public:
    // What the last Draw or DrawBillboards call cost.
    struct Stats {
        int drawCalls = 0;       // glDraw* calls, sky included
        int programChanges = 0;  // glUseProgram calls
        int textureChanges = 0;  // texture binds
    };

    Renderer3D();
    ~Renderer3D();
    Renderer3D(const Renderer3D&) = delete;
    Renderer3D& operator=(const Renderer3D&) = delete;

    // Clears as asked, draws the opaque items, the sky behind them, then the transparent items.
    void Draw(const ViewParams& view, const LightParams& light, const FogParams& fog,
              const SkyParams& sky, std::span<const DrawItem> items);
    // Depth of the shadow casters seen from the light into `map` (cleared first unless `clear`
    // is false: then drawn over what it holds). Transparent
    // items cast nothing. Closed meshes cast from their back faces, so lit faces don't shadow
    // themselves.
    void DrawShadowCasters(const ShadowMap& map, const glm::mat4& lightViewProj,
                           std::span<const DrawItem> casters, bool clear = true);
    // The shadow and the point lights later Draw calls use (no shadow and none by default).
    void SetShadow(const ShadowParams& shadow) { shadow_ = shadow; }
    void SetPointLights(std::span<const PointLightParams> lights);
    // Camera-facing quads into the same view (no clearing), depth-tested but not written. With no
    // texture each is a soft round dot. Alpha-blended ones are sorted back to front.
    void DrawBillboards(const ViewParams& view, std::span<const Billboard> billboards,
                        BlendMode blend, const Texture* texture = nullptr);
    // Cost of the most recent call.
    const Stats& LastStats() const { return stats_; }

private:
    struct MeshProgram {
        explicit MeshProgram(Shader&& s);
        Shader shader;
        GLint model, normalMatrix, viewProj, color, emissive, opaque, texture;
        GLint cameraPos, dirToLight, lightColor, skyAmbient, groundAmbient;
        GLint fogColor, fog, skyTop, skyHorizon, skyGround, skyExposure;
        GLint rimColor, pointPos, pointColor, pointCount, shadowMap, lightViewProj, shadow;
        bool ready = false;  // view uniforms set for the current Draw call
    };
    struct DepthProgram {
        explicit DepthProgram(Shader&& s);
        Shader shader;
        GLint model, viewProj;
    };
    struct SkyProgram {
        explicit SkyProgram(Shader&& s);
        Shader shader;
        GLint invViewProj, skyTop, skyHorizon, skyGround, skyExposure;
    };
    struct BillboardProgram {
        explicit BillboardProgram(Shader&& s);
        Shader shader;
        GLint viewProj, textured, texture;
    };

    bool BeginView(const ViewParams& view);
    void SetViewUniforms(const MeshProgram& program) const;
    void UseProgram(GLuint program);
    void BindTexture(const Texture* texture);
    void DrawItems(const std::vector<const DrawItem*>& items, bool transparent);
    void DrawSky();

    // What a mesh program is built for.
    struct ProgramKind {
        bool lit, textured, flat;
        bool shadowed;     // reads the shadow map (lit ones, while there is one)
        bool nightLights;  // point lights and the rim light (lit ones, while any shines)
    };
    // The mesh program of a kind, compiled when first drawn with (a scene uses few of them).
    MeshProgram& Program(const ProgramKind& kind);
    // The kind of program this item is drawn with in the current Draw call.
    ProgramKind KindOf(const DrawItem& item) const;

    // Mesh programs by [lit][textured][flat attributes][shadowed][night lights]: untextured
    // ones skip the texture fetch; flat ones take normal and colour from a triangle's provoking
    // vertex; the last two leave out what the view does not use.
    std::unique_ptr<MeshProgram> mesh_[2][2][2][2][2];
    std::unique_ptr<SkyProgram> sky_;
    std::unique_ptr<BillboardProgram> billboard_;
    std::unique_ptr<DepthProgram> depth_;
    Texture white_;
    GLuint noShadow_ = 0;  // 1x1 depth texture, always lit: the shadow sampler always has one
    ShadowParams shadow_;
    std::vector<PointLightParams> points_;
    GLuint emptyVao_ = 0;
    GLuint billboardVao_ = 0;
    GLuint billboardVbo_ = 0;
    GLuint billboardEbo_ = 0;

    // Per-call state, so repeated binds are skipped.
    Stats stats_;
    GLuint currentProgram_ = 0;
    GLuint currentTexture_ = 0;
    const ViewParams* view_ = nullptr;
    const LightParams* light_ = nullptr;
    const FogParams* fog_ = nullptr;
    const SkyParams* skyParams_ = nullptr;
    glm::mat4 viewProj_{1.0f};
};

}  // namespace sq
