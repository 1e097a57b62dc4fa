// Targeting costs per frame, with rendering off: every target's visibility test (projection,
// occlusion ray), every shown icon's mapping and lock test, and the renderer visibility system.
//
// BM_TargetsAndIcons: 1,000 targets in view, 800 of them behind a wall, so 200 icons are shown.
// BM_BirdsAndTargets: 1,000 flying bird stand-ins (moving renderers; with argument 1 each also
// carries a collider, which every ray must then consider) plus 1,000 targets, each with its
// projection, occlusion ray and icon lock test.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/EventManager.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RendererVisibility.h"
#include "platform/ui/UiTypes.h"
#include "quests/QuestTypes.h"
#include "targeting/TargetIconManager.h"
#include "targeting/TargetObject.h"
#include "targeting/TargetingTypes.h"

namespace {

using namespace sq;

// The grid of targets: 40 columns x 25 rows of half-unit boxes, 50 units in front of the camera.
constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr float kDepth = 50.f;
constexpr float kColumnStep = 0.75f;
constexpr float kRowStep = 2.f;
constexpr float kTargetSize = 0.5f;
// Columns left of this one are behind the wall (8 of 40 columns stay in sight: 200 icons).
constexpr int kFirstSeenColumn = 32;
constexpr int kBirds = 1000;

/// A bird stand-in: circles at its own speed every frame.
class CirclingBird : public Component {
public:
    Vec3 centre{0.f};
    float radius = 3.f;
    float degreesPerSecond = 90.f;
    float angle = 0.f;
    void OnUpdate() override {
        angle += degreesPerSecond * scene().time().deltaTime();
        const float r = glm::radians(angle);
        transform().SetPosition(centre + Vec3(std::cos(r) * radius, 0.f, std::sin(r) * radius));
    }
};

const char* const kRig = R"({"templates": [
    {"id": "Icon", "name": "Icon", "components": [
        {"type": "WidgetRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [-30, -30], "offsetMax": [30, 30]}},
        {"type": "Image"}, {"type": "TargetIcon", "fields": {"_imageIcon": "Icon"}}]}],
 "objects": [
    {"id": "EventManager", "name": "EventManager", "components": [{"type": "EventManager"}]},
    {"id": "MainCamera", "name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"id": "Canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "WidgetRect"}], "children": [
        {"id": "LockZone", "name": "LockZone", "components": [{"type": "WidgetRect", "fields": {"offsetMin": [-150, -150], "offsetMax": [150, 150]}}]},
        {"id": "Frame", "name": "Frame", "components": [{"type": "WidgetRect"}]},
        {"id": "IconLayer", "name": "IconLayer", "components": [{"type": "WidgetRect",
            "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}]}]},
    {"id": "Registry", "name": "Registry", "components": [{"type": "TargetIconManager", "fields": {
        "_targetIconTemplate": "Icon", "_iconPosSpawn": "IconLayer", "rectTransformZoneLockPhoto": "LockZone",
        "_cameraPhoto": "MainCamera", "_zoneTakePhotoDone": "Frame", "_canvas": "Canvas"}}]}
 ]})";

void RegisterAll() {
    RegisterUiTypes();
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    TypeRegistry::Ensure<EventManager>();
    RegisterTargetingTypes();
    RegisterQuestTypes();
}

/// An object with a collider and a box renderer (the renderer's shape is set before it is made).
SceneObject& AddBox(Scene& scene, const char* name, Vec3 position, Vec3 size) {
    SceneObject& o = scene.CreateObject(name);
    o.SetActive(false);
    o.transform().SetPosition(position);
    o.transform().SetLocalScale(size);
    o.AddComponent<BoxCollider>();
    o.AddComponent<MeshRenderer>()->shape = "box";
    return o;
}

struct Setup {
    bool wall = false;
    bool birds = false;
    bool birdColliders = false;
};

void BuildScene(Scene& scene, const Setup& setup) {
    RegisterAll();
    static const AssetRoot root(std::filesystem::temp_directory_path());
    SceneLoader(root).LoadText(scene, kRig, "bench.scene");
    scene.GetOrAddSystem<RendererVisibility>();
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const float x = (static_cast<float>(c) - (kColumns - 1) * 0.5f) * kColumnStep;
            const float y = (static_cast<float>(r) - (kRows - 1) * 0.5f) * kRowStep;
            SceneObject& o = AddBox(scene, "Target", Vec3(x, y, kDepth), Vec3(kTargetSize));
            o.AddComponent<TargetObject>()->InitTargetObject(TypeObjectTarget::bird, {}, {});
            o.SetActive(true);
        }
    }
    if (setup.wall) {
        // Between the last hidden column and the first seen one, as seen from the camera at 40 units.
        constexpr float kWallDepth = 40.f;
        const float edge = ((kFirstSeenColumn - 0.5f) - (kColumns - 1) * 0.5f) * kColumnStep * (kWallDepth / kDepth);
        const float left = -100.f;
        SceneObject& w = AddBox(scene, "Wall", Vec3((left + edge) * 0.5f, 0.f, kWallDepth),
                                Vec3(edge - left, 100.f, 0.2f));
        w.SetActive(true);
    }
    if (setup.birds) {
        for (int i = 0; i < kBirds; ++i) {
            // Well to the side of the camera's rays, circling at different speeds.
            SceneObject& o = AddBox(scene, "Bird", Vec3(0.f), Vec3(0.3f));
            if (!setup.birdColliders) o.GetComponent<BoxCollider>()->SetEnabled(false);
            CirclingBird* b = o.AddComponent<CirclingBird>();
            b->centre = Vec3(200.f + static_cast<float>(i % 40) * 8.f, static_cast<float>(i / 40) * 2.f, 30.f);
            b->degreesPerSecond = 60.f + static_cast<float>(i % 7) * 15.f;
            b->angle = static_cast<float>(i) * 37.f;
            o.SetActive(true);
        }
    }
    // Settle: first frames, icons made and locked.
    for (int i = 0; i < 5; ++i) scene.Tick();
}

size_t ShownIcons() {
    size_t n = 0;
    for (const TargetIconEntry& e : TargetIconManager::Instance()->_icons) {
        if (e.icon && e.icon->gameObject().activeInHierarchy()) ++n;
    }
    return n;
}

void BM_TargetsAndIcons(benchmark::State& state) {
    Log::SetEcho(false);
    Scene scene;
    scene.time().SetFixedStep(1.0 / 60.0);
    BuildScene(scene, Setup{true, false, false});
    for (auto _ : state) scene.Tick();
    state.counters["icons"] = static_cast<double>(ShownIcons());
    state.counters["errors"] = Log::Count(LogLevel::Error, "");
}
BENCHMARK(BM_TargetsAndIcons)->Unit(benchmark::kMillisecond);

void BM_BirdsAndTargets(benchmark::State& state) {
    Log::SetEcho(false);
    Scene scene;
    scene.time().SetFixedStep(1.0 / 60.0);
    BuildScene(scene, Setup{false, true, state.range(0) != 0});
    for (auto _ : state) scene.Tick();
    state.counters["icons"] = static_cast<double>(ShownIcons());
    state.counters["errors"] = Log::Count(LogLevel::Error, "");
}
BENCHMARK(BM_BirdsAndTargets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
