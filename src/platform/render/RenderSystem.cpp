#include "platform/render/RenderSystem.h"

#include "platform/core/Screen.h"

#include <GLES3/gl3.h>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshAsset.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer3D.h"
#include "platform/render/Texture2D.h"

namespace sq {
namespace {

Vec3 Rgb(const Color& c) { return Vec3(c.r, c.g, c.b); }

}  // namespace

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

void RenderSystem::EnableGl(int framebufferWidth, int framebufferHeight) {
    gl_ = true;
    fbWidth_ = framebufferWidth;
    fbHeight_ = framebufferHeight;
    if (!renderer_) renderer_ = std::make_unique<Renderer3D>();
}

void RenderSystem::OnRender(Scene& scene) {
    stats_ = {};
    if (!gl_) return;
    // The framebuffer is the screen, whose size follows a resized window or a turned phone.
    fbWidth_ = Screen::width();
    fbHeight_ = Screen::height();
    // The screen starts black each frame, so uncovered parts (bars beside a fitted viewport) stay
    // black whatever the cameras do.
    RenderTarget::BindDefault();
    glViewport(0, 0, fbWidth_, fbHeight_);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* cam : Camera::allCameras()) {
        ++stats_.cameras;
        DrawCamera(scene, *cam);
    }
    RenderTarget::BindDefault();
    glViewport(0, 0, fbWidth_, fbHeight_);
    if (drawUi) drawUi(scene);
}

void RenderSystem::DrawCamera(Scene& scene, Camera& cam) {
    for (const auto& c : cam.gameObject().components()) {
        if (auto* l = dynamic_cast<CameraListener*>(c.get()); l && c->isShown()) {
            Guarded(c.get(), "camera pre-cull", [l] { l->OnCameraPreCull(); });
        }
    }
    RenderTarget* target = cam.targetTexture ? &cam.targetTexture->target() : nullptr;
    if (auto clear = cam.TakeFullClear()) {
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

    LightParams light;
    if (Light* l = scene.FindActiveComponent<Light>()) {
        light.dirToLight = -l->transform().forward();
        light.color = Rgb(l->color);
        light.intensity = l->intensity;
    }
    FogParams fog;
    SkyParams sky;
    if (Environment* env = Environment::Current()) {
        const Environment::Look look = env->CurrentLook();
        light.skyAmbient = look.ambientSky;
        light.groundAmbient = look.ambientGround;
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
    if (sky.on) view.clear = Vec4(sky.horizon * sky.exposure, 1.f);

    const auto planes = cam.FrustumPlanes();
    items_.clear();
    // The registry lists the shown renderers (no walk over the scene).
    static const std::vector<MeshRenderer*> kNone;
    const RenderRegistry* registry = scene.GetSystem<RenderRegistry>();
    for (MeshRenderer* r : registry ? registry->renderers() : kNone) {
        if (!r->mesh) continue;
        const int layer = r->gameObject().layer();
        if ((cam.cullingMask & (1 << layer)) == 0) continue;
        if (!TestPlanesAABB(planes, r->worldBounds())) {
            ++stats_.itemsCulled;
            continue;
        }
        const Mat4 model = r->transform().localToWorld();
        const auto& mats = r->materials();
        for (size_t i = 0; i < r->mesh->submeshCount(); ++i) {
            DrawItem item;
            item.mesh = &r->mesh->gpu(i);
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
            items_.push_back(item);
        }
        ++stats_.itemsDrawn;
    }
    renderer_->Draw(view, light, fog, sky, items_);
    ParticleBurst::DrawAll(scene, cam, view, *renderer_);
}

}  // namespace sq
