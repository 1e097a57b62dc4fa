#include "platform/render/RenderSystem.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshAsset.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/PointLight.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer3D.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/Texture2D.h"

namespace sq {
namespace {

Vec3 Rgb(const Color& c) { return Vec3(c.r, c.g, c.b); }

// Share of the sun's light a shadow takes away: a little of it stays, for the soft, picture-book
// light of the meadow (shade is never black, and a shaded face keeps its colour).
constexpr float kShadowStrength = 0.8f;
// Meshes smaller than this on every side (metres) cast no shadow.
constexpr float kMinCasterSize = 0.4f;
// A caster's shadow is looked for this far (metres) below its box, and a sun lower than this
// (sine of its height) counts as this high, so a grazing sun doesn't sweep boxes to infinity.
constexpr float kShadowSweepSlack = 1.f;
constexpr float kMinSunHeight = 0.3f;
// Texels round a moving caster's box that are taken back from the kept map before it is drawn
// again (its edges, the filter's reach).
constexpr int kMoverAreaPad = 2;

const std::vector<MeshRenderer*>& Renderers(const Scene& scene) {
    static const std::vector<MeshRenderer*> kNone;
    const RenderRegistry* registry = scene.GetSystem<RenderRegistry>();
    return registry ? registry->renderers() : kNone;
}

// The camera the shadow map follows: the main one, else the first one drawn.
Camera* ShadowCamera(const Scene& scene) {
    if (Camera* main = Camera::main(scene)) return main;
    const std::vector<Camera*> all = Camera::allCameras(scene);
    return all.empty() ? nullptr : all.front();
}

// One draw item per submesh of a renderer, with its materials.
template <class Out>
void AddItems(const MeshRenderer& r, Out& out) {
    const Mat4 model = r.transform().localToWorld();
    const auto& mats = r.materials();
    for (size_t i = 0; i < r.mesh->submeshCount(); ++i) {
        DrawItem item;
        item.mesh = &r.mesh->gpu(i);
        item.model = model;
        if (i < mats.size() && mats[i]) {
            const Material& m = *mats[i];
            item.material.color = m.color.ToVec4();
            item.material.emissive = m.emissive;
            item.material.unlit = m.unlit;
            item.material.transparent = m.transparent;
            item.material.doubleSided = m.doubleSided;
            if (auto tex = m.mainTexture()) item.material.texture = &tex->gpu();
        }
        out.push_back(item);
    }
}

}  // namespace

// The constructor and destructor are defined here, where Renderer3D is a complete type; the
// unique_ptr member could not delete it from the header's forward declaration.
RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

void RenderSystem::EnableGl(int framebufferWidth, int framebufferHeight) {
    gl_ = true;
    fbWidth_ = framebufferWidth;
    fbHeight_ = framebufferHeight;
    if (!renderer_) renderer_ = std::make_unique<Renderer3D>();
    // A multisampled target resolves straight onto the screen only when both hold the same
    // format; otherwise every frame goes through a texture, a second full-screen copy.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    RenderTarget::BindDefault();
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    screenFormat_ = alphaBits > 0 ? TextureFormat::RGBA8 : TextureFormat::RGB8;
}

void RenderSystem::SetQuality(const RenderQuality& q) {
    quality_ = q;
    autoQuality_ = false;
}

void RenderSystem::NoteFrameTime(double seconds) {
    if (!autoQuality_ || watch_.tripped()) return;
    if (!watch_.Add(seconds)) return;
    if (quality_.samples == 0 && !quality_.shadowMap) return;
    Log::Info("frames take {:.1f} ms on average: drawing without shadow map and multisampling",
              watch_.average() * 1000.0);
    quality_ = RenderQuality::Low();
}

RenderTarget* RenderSystem::ScreenTarget() {
    if (quality_.samples <= 0 || fbWidth_ <= 0 || fbHeight_ <= 0) {
        screen_.reset();
        return nullptr;
    }
    if (screen_ && (screen_->generation() != GlGeneration() || screen_->Width() != fbWidth_ ||
                    screen_->Height() != fbHeight_)) {
        screen_.reset();
    }
    if (!screen_) {
        try {
            screen_ = std::make_unique<RenderTarget>(fbWidth_, fbHeight_,
                                                     RenderTargetSettings{TextureFilter::Nearest, quality_.samples, screenFormat_});
        } catch (const std::exception& e) {
            Log::Warning("no multisampling: {}", e.what());
            quality_.samples = 0;
            return nullptr;
        }
    }
    return screen_.get();
}

void RenderSystem::OnRender(Scene& scene) {
    stats_ = {};
    if (!gl_) return;
    // The framebuffer is the screen, whose size follows a resized window or a turned phone.
    fbWidth_ = Screen::width();
    fbHeight_ = Screen::height();
    const auto now = std::chrono::steady_clock::now();
    if (lastFrame_ && autoQuality_ && !scene.time().fixedStep()) {
        NoteFrameTime(std::chrono::duration<double>(now - *lastFrame_).count());
    }
    lastFrame_ = now;

    LightParams light;
    if (Light* l = Light::First(scene)) {
        light.dirToLight = -l->transform().forward();
        light.color = Rgb(l->color);
        light.intensity = l->intensity;
    }
    if (Environment* env = Environment::Current(scene)) {
        const Environment::Look look = env->CurrentLook();
        light.skyAmbient = look.ambientSky;
        light.groundAmbient = look.ambientGround;
        // The moon joins what is left of the sun from the same side, so one shadow map serves both.
        light.color = light.color * light.intensity + look.moonLight;
        light.intensity = 1.f;
        light.rimColor = look.rimLight;
    }
    DrawShadowMap(scene, light);

    // The screen starts black each frame, so uncovered parts (bars beside a fitted viewport) stay
    // black whatever the cameras do. The clear waits for the first camera drawing to the screen:
    // one that clears all of it itself makes it needless (with multisampling a clear is costly).
    RenderTarget* screen = ScreenTarget();
    screenClearPending_ = true;
    const std::vector<Camera*> cameras = Camera::allCameras(scene);
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera* cam = cameras[i];
        ++stats_.cameras;
        if (ViewUnseen(scene, *cam)) {
            RunPreCull(*cam);
            (void)cam->TakeFullClear();  // asked for a frame that is not drawn
            ++stats_.camerasSkipped;
            continue;
        }
        // Whether a camera drawn after this one draws into the same place (this one's depth
        // clear then matters to it).
        bool followed = false;
        for (size_t j = i + 1; j < cameras.size() && !followed; ++j) {
            followed = cameras[j]->targetTexture == cam->targetTexture;
        }
        DrawCamera(scene, *cam, light, followed);
    }
    if (screenClearPending_) ClearScreen();
    if (screen) {
        screen->CopyTo(0);
    } else {
        RenderTarget::BindDefault();
    }
    glViewport(0, 0, fbWidth_, fbHeight_);
    if (drawUi) drawUi(scene);
}

bool RenderSystem::MakeShadowMaps() {
    for (std::unique_ptr<ShadowMap>* map : {&shadowMap_, &keptShadow_}) {
        if (*map && ((*map)->generation() != GlGeneration() || (*map)->Size() != quality_.shadowMapSize)) {
            map->reset();
        }
    }
    if (shadowMap_ && keptShadow_) return true;
    casterCache_.Forget();
    liveMatchesKept_ = false;
    try {
        if (!shadowMap_) shadowMap_ = std::make_unique<ShadowMap>(quality_.shadowMapSize);
        if (!keptShadow_) keptShadow_ = std::make_unique<ShadowMap>(quality_.shadowMapSize);
    } catch (const std::exception& e) {
        Log::Warning("no shadow map: {}", e.what());
        shadowMap_.reset();
        keptShadow_.reset();
        quality_.shadowMap = false;
        return false;
    }
    return true;
}

void RenderSystem::DrawShadowMap(Scene& scene, const LightParams& light) {
    shadow_ = {};
    renderer_->SetShadow(shadow_);
    Camera* cam = quality_.shadowMap ? ShadowCamera(scene) : nullptr;
    if (!cam || !MakeShadowMaps()) return;
    const ShadowMap::Fit fit = ShadowMap::FitToView(
        cam->transform().localToWorld(), cam->fieldOfView, cam->aspect(), cam->nearClipPlane,
        std::min(kShadowDistance, cam->farClipPlane), light.dirToLight, shadowMap_->Size(), kShadowCasterReach);
    const auto planes = FrustumPlanes(fit.lightViewProj);
    const auto viewPlanes = cam->FrustumPlanes();
    const Vec3 toLight = Normalize(light.dirToLight);
    // Every caster in the light's view is planned (a still one is kept in the map whether or not
    // its shadow falls in this view, so turning the camera keeps the map); a moving one is drawn
    // only when its shadow can fall into the camera's view.
    casters_.clear();
    castersReachView_.clear();
    casterBounds_.clear();
    std::vector<DrawItem> parts;
    for (MeshRenderer* r : Renderers(scene)) {
        if (!r->mesh || !r->castShadows || r->shadowFallback) continue;
        if ((cam->cullingMask & (1 << r->gameObject().layer())) == 0) continue;
        const Bounds bounds = r->worldBounds();
        // Grass tufts and pebbles throw shadows nobody sees; the ground (wider than the whole
        // map) only receives: drawn from its back faces it would cast nothing anyway.
        const float size = 2.f * std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z});
        if (size < kMinCasterSize || size > 2.f * fit.radius) continue;
        if (!TestPlanesAABB(planes, bounds)) continue;
        // Whether its shadow can fall into the camera's view: the box swept away from the sun far
        // enough to reach the ground below it.
        const float sweep = (2.f * bounds.extents.y + kShadowSweepSlack) / std::max(toLight.y, kMinSunHeight);
        const Vec3 a = bounds.center - bounds.extents, b = bounds.center + bounds.extents;
        const Vec3 shift = -toLight * sweep;
        const Bounds swept = Bounds::FromMinMax(glm::min(a, a + shift), glm::max(b, b + shift));
        const bool reachesView = TestPlanesAABB(viewPlanes, swept);
        parts.clear();
        AddItems(*r, parts);
        for (const DrawItem& item : parts) {
            casters_.push_back(ShadowCasterCache::Caster{r, item});
            castersReachView_.push_back(reachesView);
            casterBounds_.push_back(bounds);
        }
    }
    const ShadowCasterCache::Plan plan = casterCache_.Next(fit.lightViewProj, casters_);
    if (plan.redrawKept) {
        items_.clear();
        for (const size_t i : plan.kept) items_.push_back(casters_[i].item);
        renderer_->DrawShadowCasters(*keptShadow_, fit.lightViewProj, items_);
        stats_.shadowCastersDrawn += static_cast<int>(items_.size());
        liveMatchesKept_ = false;
    }
    items_.clear();
    std::vector<glm::ivec4> areas;
    for (const size_t i : plan.moving) {
        if (!castersReachView_[i]) continue;
        items_.push_back(casters_[i].item);
        const Bounds& b = casterBounds_[i];
        areas.push_back(ShadowMap::TexelArea(fit.lightViewProj, shadowMap_->Size(), b.center - b.extents,
                                             b.center + b.extents, kMoverAreaPad));
    }
    stats_.shadowCasters = static_cast<int>(casters_.size() - plan.moving.size() + items_.size());
    const ShadowMap* used = keptShadow_.get();
    if (!items_.empty()) {
        // The kept casters' depth, then the moving ones over it. Where the map already holds the
        // kept one, only the places last frame's moving casters were drawn (and this frame's) are
        // taken back from it.
        if (liveMatchesKept_) {
            for (const glm::ivec4& a : moverAreas_) shadowMap_->CopyFrom(*keptShadow_, a);
            for (const glm::ivec4& a : areas) shadowMap_->CopyFrom(*keptShadow_, a);
        } else {
            shadowMap_->CopyFrom(*keptShadow_);
        }
        renderer_->DrawShadowCasters(*shadowMap_, fit.lightViewProj, items_, false);
        stats_.shadowCastersDrawn += static_cast<int>(items_.size());
        moverAreas_ = std::move(areas);
        liveMatchesKept_ = true;
        used = shadowMap_.get();
    }
    shadow_.depthTexture = used->DepthTexture();
    shadow_.lightViewProj = fit.lightViewProj;
    shadow_.texelWorld = fit.texelWorld;
    shadow_.strength = kShadowStrength;
    renderer_->SetShadow(shadow_);
}

bool RenderSystem::ViewUnseen(const Scene& scene, const Camera& cam) {
    RenderTexture* texture = cam.targetTexture.get();
    if (!texture) return false;
    if (!texture->heldButHidden()) {
        texture->hiddenSince = -1.0;
        return false;
    }
    const double now = scene.time().realtime();
    if (texture->hiddenSince < 0.0) texture->hiddenSince = now;
    return now - texture->hiddenSince > kHiddenViewGraceSeconds;
}

void RenderSystem::ClearScreen() {
    screenClearPending_ = false;
    if (screen_) {
        screen_->Bind();
    } else {
        RenderTarget::BindDefault();
    }
    glViewport(0, 0, fbWidth_, fbHeight_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool RenderSystem::ClearsWholeScreen(const Camera& cam) const {
    const bool opaqueClear = cam.clearFlags == CameraClear::Sky ||
                             (cam.clearFlags == CameraClear::SolidColor && cam.backgroundColor.a >= 1.f);
    if (!opaqueClear) return false;
    const Rect px = cam.pixelRect();
    return static_cast<int>(px.x) == 0 && static_cast<int>(px.y) == 0 && static_cast<int>(px.width) == fbWidth_ &&
           static_cast<int>(px.height) == fbHeight_;
}

void RenderSystem::DrawCamera(Scene& scene, Camera& cam, const LightParams& light, bool followed) {
    RunPreCull(cam);
    if (!cam.targetTexture && screenClearPending_) {
        screenClearPending_ = false;
        if (!ClearsWholeScreen(cam)) ClearScreen();
    }
    RenderTarget* target = TargetOf(cam);
    ClearWhole(cam, target);
    ViewParams view = MakeView(cam, target);
    FogParams fog;
    SkyParams sky;
    const float night = MakeFogAndSky(scene, cam, fog, sky);
    if (sky.on) view.clear = Vec4(sky.horizon * sky.exposure, 1.f);
    const auto planes = cam.FrustumPlanes();
    GatherPointLights(scene, cam, planes, view.cameraPos, night);
    GatherItems(scene, cam, planes);
    // A camera over the others (effects on a layer of their own) that sees nothing now and keeps
    // no colour: its depth clear alone would change nothing anyone sees, and with multisampling
    // a clear of the whole screen costs as much as drawing a good part of it.
    if (!followed && items_.empty() && !view.clearColor && !ParticleBurst::AnyPlayingFor(scene, cam)) {
        ++stats_.camerasSkipped;
        return;
    }
    renderer_->Draw(view, light, fog, sky, items_);
    ParticleBurst::DrawAll(scene, cam, view, *renderer_);
}

void RenderSystem::RunPreCull(Camera& cam) {
    for (const auto& c : cam.gameObject().components()) {
        if (auto* l = dynamic_cast<CameraListener*>(c.get()); l && c->isShown()) {
            Guarded(c.get(), "camera pre-cull", [l] { l->OnCameraPreCull(); });
        }
    }
}

RenderTarget* RenderSystem::TargetOf(Camera& cam) {
    if (!cam.targetTexture) return screen_.get();
    cam.targetTexture->SetSamples(quality_.samples);
    return &cam.targetTexture->target();
}

void RenderSystem::ClearWhole(Camera& cam, RenderTarget* target) {
    auto clear = cam.TakeFullClear();
    if (!clear) return;
    if (target) {
        target->Bind();
    } else {
        RenderTarget::BindDefault();
    }
    const Int2 size = cam.targetSize();
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear->r, clear->g, clear->b, clear->a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

ViewParams RenderSystem::MakeView(Camera& cam, RenderTarget* target) {
    ViewParams view;
    view.view = cam.worldToCameraMatrix();
    view.proj = cam.projectionMatrix();
    view.cameraPos = cam.transform().position();
    const Rect px = cam.pixelRect();
    view.viewportPx = glm::ivec4(static_cast<int>(px.x), static_cast<int>(px.y), static_cast<int>(px.width),
                                 static_cast<int>(px.height));
    view.clearColor = cam.clearFlags == CameraClear::SolidColor || cam.clearFlags == CameraClear::Sky;
    view.clearDepth = cam.clearFlags != CameraClear::Nothing;
    view.clear = cam.backgroundColor.ToVec4();
    view.target = target;
    return view;
}

float RenderSystem::MakeFogAndSky(const Scene& scene, const Camera& cam, FogParams& fog, SkyParams& sky) {
    float night = 0.f;
    if (Environment* env = Environment::Current(scene)) {
        const Environment::Look look = env->CurrentLook();
        night = look.night;
        fog.on = env->fog;
        fog.color = Rgb(env->fogColor);
        fog.start = env->fogStart;
        fog.end = env->fogEnd;
        sky.top = look.skyTop;
        sky.horizon = look.skyHorizon;
        sky.ground = look.skyHorizon;
        sky.exposure = look.skyScale;
        // Fog melts into the sky only while the sky is drawn; otherwise towards the fog colour.
        fog.toSky = cam.clearFlags == CameraClear::Sky;
    }
    sky.on = cam.clearFlags == CameraClear::Sky;
    return night;
}

void RenderSystem::GatherPointLights(const Scene& scene, const Camera& cam, const std::array<Plane, 6>& planes,
                                     Vec3 cameraPos, float night) {
    // The nearest lit point lights whose reach this view sees.
    points_.clear();
    if (const RenderRegistry* registry = scene.GetSystem<RenderRegistry>()) {
        std::vector<std::pair<float, PointLightParams>> near;
        for (PointLight* p : registry->pointLights()) {
            const float strength = p->intensity * (p->nightOnly ? night : 1.f);
            if (!(strength > 0.f) || (cam.cullingMask & (1 << p->gameObject().layer())) == 0) continue;
            const Vec3 at = p->transform().position();
            if (!TestPlanesAABB(planes, Bounds{at, Vec3(p->range)})) continue;
            near.emplace_back(Distance(at, cameraPos) - p->range,
                              PointLightParams{at, p->range, Rgb(p->color) * strength});
        }
        std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < near.size() && i < static_cast<size_t>(kMaxPointLights); ++i) {
            points_.push_back(near[i].second);
        }
    }
    stats_.pointLights = static_cast<int>(points_.size());
    renderer_->SetPointLights(points_);
}

void RenderSystem::GatherItems(const Scene& scene, const Camera& cam, const std::array<Plane, 6>& planes) {
    const bool shadowMapOn = shadow_.depthTexture != 0;
    items_.clear();
    // The registry lists the shown renderers (no walk over the scene).
    for (MeshRenderer* r : Renderers(scene)) {
        if (!r->mesh) continue;
        if (r->shadowFallback && shadowMapOn) continue;
        const int layer = r->gameObject().layer();
        if ((cam.cullingMask & (1 << layer)) == 0) continue;
        if (!TestPlanesAABB(planes, r->worldBounds())) {
            ++stats_.itemsCulled;
            continue;
        }
        AddItems(*r, items_);
        ++stats_.itemsDrawn;
    }
}

}  // namespace sq
