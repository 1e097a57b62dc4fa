#include "platform/app/ContentRuntime.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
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
namespace {

// Fills the collider's triangles from "models/file.glb#NodeName"; what was wrong when it can't.
std::optional<std::string> LoadColliderMesh(const AssetRoot& assets, MeshCollider& collider, const std::string& mesh) {
    const std::string expected = "a mesh \"models/file.glb#NodeName\": a node with triangles in a model file";
    const size_t hash = mesh.find('#');
    if (hash == std::string::npos) return expected + " ('" + mesh + "' names no node)";
    try {
        auto model = ModelCache::Get(assets, mesh.substr(0, hash));
        std::vector<Vec3> vertices;
        std::vector<uint32_t> indices;
        if (!ModelCache::NodeTriangles(*model, mesh.substr(hash + 1), vertices, indices)) {
            return expected + " ('" + mesh + "' is not a node with triangles)";
        }
        if (!collider.SetMesh(std::move(vertices), std::move(indices))) {
            return expected + " ('" + mesh + "' has no usable triangles)";
        }
    } catch (const std::exception& e) {
        return expected + " (" + e.what() + ")";
    }
    return std::nullopt;
}

}  // namespace

ContentRuntime::ContentRuntime(const AssetRoot& assets, bool dummyAudio, bool drawn) {
    AudioSystem& audio = AudioSystem::Instance();
    audio.SetAssetRoot(&assets);
    AudioSettings as;
    if (dummyAudio) {
        // Nobody hears a headless run: its sounds are timed from their headers, not decoded.
        as.driver = "dummy";
        as.decode = false;
    }
    audio.Open(as);
    AnimationSystem::SetAssetRoot(&assets);
    UiAssets::SetRoot(&assets);
    UiAssets::SetDecodePictures(drawn);
    // Mesh colliders get their triangles while the scene loads, before any creation step, so a
    // mesh that is not there fails the load as a whole.
    SceneLoader::RegisterComponentCheck(
        MeshCollider::kTypeName,
        [&assets](Component& c, const AssetRoot&) -> std::optional<SceneLoader::Problem> {
            auto& collider = static_cast<MeshCollider&>(c);
            if (collider.mesh.empty()) return std::nullopt;
            if (auto problem = LoadColliderMesh(assets, collider, collider.mesh)) return SceneLoader::Problem{"mesh", *problem};
            return std::nullopt;
        });
    // Colliders made later (clones, or added by code) load theirs at their creation step.
    MeshCollider::resolveMesh = [&assets](MeshCollider& collider, const std::string& mesh) {
        if (collider.sharedMesh()) return true;  // loaded with the scene
        if (auto problem = LoadColliderMesh(assets, collider, mesh)) {
            Log::Error("{}: expected {}", collider.DebugName(), *problem);
            return false;
        }
        return true;
    };
}

ContentRuntime::~ContentRuntime() {
    AudioSystem::Instance().Close();
    AudioSystem::Instance().SetAssetRoot(nullptr);
    AnimationSystem::SetAssetRoot(nullptr);
    UiAssets::SetRoot(nullptr);
    UiAssets::SetDecodePictures(true);
    MeshCollider::resolveMesh = nullptr;
    SceneLoader::UnregisterComponentCheck(MeshCollider::kTypeName);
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
