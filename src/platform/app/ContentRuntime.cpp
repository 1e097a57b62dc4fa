/*
 * Points the audio, animation, UI and mesh-collider hooks, which the whole process shares, at one
 * asset root, and adds the systems a scene needs. The constructor sets the hooks and the
 * destructor clears them, so two overlapping runtimes would undo each other. The mesh resolver
 * holds a reference to the root, which must therefore outlive the runtime.
 */
#include "platform/app/ContentRuntime.h"

#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/assets/AssetRoot.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/GlContext.h"
#include "platform/render/ModelCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RendererVisibility.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRenderer.h"

namespace sq {

ContentRuntime::ContentRuntime(const AssetRoot& assets, bool dummyAudio) {
    AudioSystem& audio = AudioSystem::Instance();
    audio.SetAssetRoot(&assets);
    AudioSettings as;
    if (dummyAudio) as.driver = "dummy";
    audio.Open(as);
    AnimationSystem::SetAssetRoot(&assets);
    UiAssets::SetRoot(&assets);
    // Splits at the first '#': "models/a.gltf#Rock" loads "models/a.gltf" and takes the triangles
    // of node "Rock". No '#' or no triangles gives false; an exception is logged and also becomes
    // false, so it doesn't reach the collider.
    MeshCollider::resolveMesh = [&assets](MeshCollider& collider, const std::string& mesh) {
        const size_t hash = mesh.find('#');
        if (hash == std::string::npos) return false;
        try {
            auto model = ModelCache::Get(assets, mesh.substr(0, hash));
            std::vector<Vec3> vertices;
            std::vector<uint32_t> indices;
            if (!ModelCache::NodeTriangles(*model, mesh.substr(hash + 1), vertices, indices)) return false;
            return collider.SetMesh(std::move(vertices), std::move(indices));
        } catch (const std::exception& e) {
            Log::Error("{}: mesh '{}': {}", collider.DebugName(), mesh, e.what());
            return false;
        }
    };
}

ContentRuntime::~ContentRuntime() {
    AudioSystem::Instance().Close();
    AudioSystem::Instance().SetAssetRoot(nullptr);
    AnimationSystem::SetAssetRoot(nullptr);
    UiAssets::SetRoot(nullptr);
    MeshCollider::resolveMesh = nullptr;
}

UiInput& ContentRuntime::AddSystems(Scene& scene, GlContext* gl) {
    UiInput& ui = scene.GetOrAddSystem<UiInput>();
    RenderSystem& render = scene.GetOrAddSystem<RenderSystem>();
    UiRenderer::Install(scene);
    scene.GetOrAddSystem<RendererVisibility>();
    // With a null context the render system is still added, but GL is never enabled on it.
    if (gl) {
        const auto fb = gl->DrawableSizePx();
        render.EnableGl(fb.x, fb.y);
    }
    return ui;
}

}  // namespace sq
