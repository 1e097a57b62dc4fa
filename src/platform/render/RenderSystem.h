#pragma once
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Plane.h"
#include "platform/render/FrameTimeWatch.h"
#include "platform/render/RenderParams.h"
#include "platform/render/ShadowCasterCache.h"
#include "platform/render/Texture.h"

namespace sq {

class Renderer3D;
class Camera;
class RenderTarget;
class ShadowMap;

/// Draws the scene in the frame's render phase: the sun's shadow map (fitted to the main camera's
/// view; the casters that stand still are kept in a map of their own, redrawn only when one of
/// them moves or the light's view changes, and the moving ones are drawn over it), then every
/// shown camera in depth order (into the screen or its render texture), then
/// the UI on top. The 3D of cameras drawing to the screen goes through a multisampled target that
/// is resolved onto the screen before the UI. Frames that run long (in real-time play, not in
/// fixed-step replays, which must give the same pictures on any machine) switch to the low
/// quality: no shadow map (blob shadows instead) and no multisampling. A camera drawing into a
/// render texture that UI images hold but none shows (a hidden live view) stops drawing a short
/// while after it was last shown. Does nothing until a GL context is given.
class RenderSystem : public SceneSystem {
public:
    /// How far from the main camera shadows reach (scene units), and how far beyond that towards
    /// the sun casters are still caught.
    static constexpr float kShadowDistance = 30.f;
    static constexpr float kShadowCasterReach = 25.f;
    /// Real seconds a hidden view is still drawn: a capture made just after the view was hidden
    /// (the shutter hides the live view for a moment) reads the scene as it is then.
    static constexpr double kHiddenViewGraceSeconds = 0.5;

    RenderSystem();
    ~RenderSystem() override;

    /// Starts drawing (a GL context is current); size of the default framebuffer in pixels.
    void EnableGl(int framebufferWidth, int framebufferHeight);
    bool glEnabled() const { return gl_; }
    void OnRender(Scene& scene) override;

    /// Draws the UI after the cameras (set by the UI module).
    std::function<void(Scene&)> drawUi;

    /// The quality in use, and setting it (also stops the automatic choice from changing it).
    const RenderQuality& quality() const { return quality_; }
    void SetQuality(const RenderQuality& q);
    /// Whether slow frames may lower the quality (on by default).
    void SetAutoQuality(bool on) { autoQuality_ = on; }
    bool autoQuality() const { return autoQuality_; }
    /// Feeds the frame-time watch one frame (what OnRender does with the real time between two
    /// frames); lowers the quality when frames run long.
    void NoteFrameTime(double seconds);

    struct Stats {
        int cameras = 0;
        /// Cameras not drawn: their texture is held but not shown, or (the last of their target)
        /// they clear no colour and see nothing.
        int camerasSkipped = 0;
        int itemsDrawn = 0;
        int itemsCulled = 0;
        int shadowCasters = 0;       ///< meshes in the shadow map used this frame (kept or drawn)
        int shadowCastersDrawn = 0;  ///< meshes drawn into a shadow map this frame
        int pointLights = 0;    ///< point lights of the last camera
    };
    const Stats& lastStats() const { return stats_; }

private:
    void DrawShadowMap(Scene& scene, const LightParams& light);
    /// The shadow map and the kept casters' map, made (or made again) at the quality's size;
    /// false (and the shadow map off) when the driver cannot make them.
    bool MakeShadowMaps();
    /// `followed`: a camera drawn later draws into the same target.
    void DrawCamera(Scene& scene, Camera& cam, const LightParams& light, bool followed);
    /// Whether the camera draws into a texture nobody has seen for the grace period.
    static bool ViewUnseen(const Scene& scene, const Camera& cam);
    // The steps of one camera's drawing, in order.
    /// The camera's own pre-cull calls (listeners on its object).
    void RunPreCull(Camera& cam);
    /// Its render texture, or the screen's multisampled target (null: the default framebuffer).
    RenderTarget* TargetOf(Camera& cam);
    /// The full clear a camera was asked for, over its whole target.
    void ClearWhole(Camera& cam, RenderTarget* target);
    ViewParams MakeView(Camera& cam, RenderTarget* target);
    /// Fog and sky from the scene's environment; returns how far night has fallen (0..1).
    float MakeFogAndSky(const Scene& scene, const Camera& cam, FogParams& fog, SkyParams& sky);
    /// The nearest lit point lights the view sees, handed to the renderer.
    void GatherPointLights(const Scene& scene, const Camera& cam, const std::array<Plane, 6>& planes,
                           Vec3 cameraPos, float night);
    /// The draw items of the renderers the camera sees, into items_.
    void GatherItems(const Scene& scene, const Camera& cam, const std::array<Plane, 6>& planes);
    RenderTarget* ScreenTarget();
    /// The screen (its multisampled target, else the default framebuffer) to black, depth too.
    void ClearScreen();
    /// Whether the camera's own clear covers the whole screen with an opaque colour.
    bool ClearsWholeScreen(const Camera& cam) const;

    bool gl_ = false;
    int fbWidth_ = 0, fbHeight_ = 0;
    std::unique_ptr<Renderer3D> renderer_;
    std::unique_ptr<RenderTarget> screen_;   // multisampled 3D of the screen's cameras
    TextureFormat screenFormat_ = TextureFormat::RGBA8;  // the default framebuffer's colour
    std::unique_ptr<ShadowMap> shadowMap_;    // this frame's: the kept map plus the moving casters
    std::unique_ptr<ShadowMap> keptShadow_;   // the casters that stand still, redrawn when needed
    ShadowCasterCache casterCache_;
    std::vector<ShadowCasterCache::Caster> casters_;
    std::vector<bool> castersReachView_;
    std::vector<Bounds> casterBounds_;
    std::vector<glm::ivec4> moverAreas_;  // texels of the shadow map the moving casters were drawn over
    bool liveMatchesKept_ = false;        // the shadow map is the kept one outside moverAreas_
    ShadowParams shadow_;
    bool screenClearPending_ = false;  // this frame's black screen clear is not done yet
    std::vector<DrawItem> items_;
    std::vector<PointLightParams> points_;
    RenderQuality quality_;
    bool autoQuality_ = true;
    FrameTimeWatch watch_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
    Stats stats_;
};

}  // namespace sq
