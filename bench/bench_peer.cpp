// The speed bar: the per-frame work that a widely used engine was measured on, with rendering
// off, so our frame can be set beside it.
//
// One camera (vertical field of view 70, near 0.05, far 1000) at (0, 8, 0), looking down -z and
// yawing +-0.6 rad over a 10 s period. 60 static boxes on layer 1 (half extents 1-6 x 1-8 x 1-6,
// centres x -80..80, y 0..25, z -200..-10). N targets, spheres of radius 0.5 on layer 2 (x
// -100..100, y 0..40, z -250..50, kinds cycling over four). Each frame, per target: skipped when
// behind the camera; projected to the viewport and skipped outside 0..1; a ray from the camera
// towards it (length 500, layers 1 and 2) must hit this very target first for it to be visible;
// a visible target is locked when its place on a 1080 x 1920 canvas lies in the lock zone
// (324, 672, 432 x 576). N birds fly 3 s flights (the first one after 0.05-3 s) to a random
// point (x -60..60, y 2..30, z -160..10) through one control point (the midpoint moved by up to
// +-10, +-4, +-10) on a Catmull-Rom curve, eased out-cubic, turned along their horizontal
// heading, then pick the next point. The random source is seeded, so every run is the same.
//
// BM_PeerEngine/N: the targets tested by one component through the engine's API alone.
// BM_PeerGame/N: the same targets through the game's own targeting components (TargetObject on
// each, the target registry with its icons and lock zone).
//
// Both paths build the same world from the same draws and measure the same frames: 200 frames of
// set-up, then one whole sway period (600 frames) timed. Counters: targets visible and locked in
// the last set-up frame (the two paths must agree), and errors logged (0 expected).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "core/EventManager.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Callback.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTypes.h"
#include "quests/QuestTypes.h"
#include "targeting/TargetIcon.h"
#include "targeting/TargetIconManager.h"
#include "targeting/TargetObject.h"
#include "targeting/TargetingTypes.h"

namespace {

using namespace sq;

constexpr uint64_t kSeed = 20270102;
constexpr double kFrameSeconds = 1.0 / 60.0;

constexpr int kCanvasWidth = 1080;
constexpr int kCanvasHeight = 1920;
// The lock zone on the canvas, pixels from the bottom-left: x, y, width, height.
constexpr float kLockX = 324.f, kLockY = 672.f, kLockWidth = 432.f, kLockHeight = 576.f;

constexpr int kBoxLayer = 1;
constexpr int kTargetLayer = 2;
constexpr uint32_t kSightLayers = (1u << kBoxLayer) | (1u << kTargetLayer);
constexpr float kSightDistance = 500.f;
constexpr int kBoxes = 60;
constexpr float kTargetRadius = 0.5f;
constexpr int kKinds = 4;

constexpr float kSwayRadians = 0.6f;
constexpr double kSwayPeriodSeconds = 10.0;
// Frames run before the measured ones (every bird is in flight by then), and the measured ones.
constexpr int kSetUpFrames = 200;
constexpr int kMeasuredFrames = 600;  // one sway period at 60 frames a second
constexpr float kFlightSeconds = 3.f;
constexpr int kFlightSamplesPerSegment = 10;

Vec3 RandomPoint(Vec3 min, Vec3 max) {
    return Vec3(Random::Range(min.x, max.x), Random::Range(min.y, max.y), Random::Range(min.z, max.z));
}

/// Turns the camera about the vertical around the -z heading, a full sway every period.
class SwayingCamera : public Component {
public:
    void OnUpdate() override {
        const double phase = scene().time().time() * (2.0 * 3.14159265358979323846 / kSwayPeriodSeconds);
        const float yaw = kSwayRadians * static_cast<float>(std::sin(phase));
        transform().SetRotation(AngleAxis(180.f + glm::degrees(yaw), kVecUp));
    }
};

/// A bird: flight after flight to random points, facing its horizontal travel.
class PeerBird : public Component {
public:
    float firstDelay = 0.f;

    void OnFirstFrame() override {
        posTemp_ = transform().position();
        Fly(firstDelay);
    }
    void OnUpdate() override {
        const Vec3 here = transform().position();
        const Vec3 flat(here.x - posTemp_.x, 0.f, here.z - posTemp_.z);
        const float length = Magnitude(flat);
        if (!(length >= 0.001f)) return;
        transform().SetRotation(LookRotation(flat / length, kVecUp));
        posTemp_ = here;
    }
    void Retarget() { Fly(0.f); }

private:
    void Fly(float delay) {
        SceneObject& o = gameObject();
        // As the game's birds do: whatever was still running on the bird stops first.
        Tweens::Kill(o, false);
        const Vec3 start = o.transform().localPosition();
        const Vec3 end = RandomPoint(Vec3(-60.f, 2.f, -160.f), Vec3(60.f, 30.f, 10.f));
        const Vec3 control = (start + end) * 0.5f + RandomPoint(Vec3(-10.f, -4.f, -10.f), Vec3(10.f, 4.f, 10.f));
        PathOptions options;
        options.samplesPerSegment = kFlightSamplesPerSegment;
        Tween flight = Tweens::LocalPath(o, std::vector<Vec3>{start, control, end}, kFlightSeconds, options)
                           .SetEase(Ease::OutCubic)
                           .OnComplete(Callback<>::Bind(this, &PeerBird::Retarget));
        if (delay > 0.f) flight.SetDelay(delay);
    }

    Vec3 posTemp_{0.f};
};

/// The targets' test on the engine's API alone, all targets in one component after the updates.
class PeerTargets : public Component {
public:
    Camera* camera = nullptr;
    std::vector<SceneObject*> targets;
    int visible = 0;
    int locked = 0;

    void OnLateUpdate() override {
        visible = 0;
        locked = 0;
        PhysicsWorld& world = scene().GetOrAddSystem<PhysicsWorld>();
        const PhysicsWorld::QueryBatch batch(world);
        const Transform& eye = camera->transform();
        const Vec3 origin = eye.position();
        const Vec3 forward = eye.forward();
        for (SceneObject* target : targets) {
            const Vec3 p = target->transform().position();
            const Vec3 toTarget = p - origin;
            if (glm::dot(toTarget, forward) <= 0.f) continue;
            const Vec3 v = camera->WorldToViewportPoint(p);
            if (!(v.x >= 0.f && v.x <= 1.f && v.y >= 0.f && v.y <= 1.f)) continue;
            RaycastHit hit;
            if (!world.Raycast(origin, toTarget, kSightDistance, kSightLayers, hit) || hit.object != target) continue;
            ++visible;
            const float x = v.x * static_cast<float>(kCanvasWidth), y = v.y * static_cast<float>(kCanvasHeight);
            if (x >= kLockX && x <= kLockX + kLockWidth && y >= kLockY && y <= kLockY + kLockHeight) ++locked;
        }
    }
};

// The game path's rig: hub, camera, canvas with the lock zone, and the target registry.
const char* const kRig = R"({"templates": [
    {"id": "Icon", "name": "Icon", "components": [
        {"type": "WidgetRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [-30, -30], "offsetMax": [30, 30]}},
        {"type": "Image"}, {"type": "TargetIcon", "fields": {"_imageIcon": "Icon"}}]}],
 "objects": [
    {"id": "EventManager", "name": "EventManager", "components": [{"type": "EventManager"}]},
    {"id": "MainCamera", "name": "MainCamera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 70, "nearClipPlane": 0.05, "farClipPlane": 1000}}]},
    {"id": "Canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "WidgetRect"}], "children": [
        {"id": "LockZone", "name": "LockZone", "components": [{"type": "WidgetRect", "fields": {"offsetMin": [-216, -288], "offsetMax": [216, 288]}}]},
        {"id": "Frame", "name": "Frame", "components": [{"type": "WidgetRect"}]},
        {"id": "IconLayer", "name": "IconLayer", "components": [{"type": "WidgetRect",
            "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}]}]},
    {"id": "Registry", "name": "Registry", "components": [{"type": "TargetIconManager", "fields": {
        "_targetIconTemplate": "Icon", "_iconPosSpawn": "IconLayer", "rectTransformZoneLockPhoto": "LockZone",
        "_cameraPhoto": "MainCamera", "_zoneTakePhotoDone": "Frame", "_canvas": "Canvas"}}]}
 ]})";

enum class TargetPath { Engine, Game };

void RegisterAll() {
    RegisterUiTypes();
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    TypeRegistry::Ensure<EventManager>();
    RegisterTargetingTypes();
    RegisterQuestTypes();
}

struct World {
    Camera* camera = nullptr;
    PeerTargets* engineTargets = nullptr;
};

World Build(Scene& scene, TargetPath path, int n) {
    RegisterAll();
    Screen::SetSize(kCanvasWidth, kCanvasHeight);
    Random::Seed(kSeed);
    scene.MakeCurrent();
    scene.time().SetFixedStep(kFrameSeconds);
    static const AssetRoot root(std::filesystem::temp_directory_path());
    SceneLoader(root).LoadText(scene, kRig, "bench_peer.scene");

    World w;
    w.camera = Camera::main();
    SceneObject& eye = w.camera->gameObject();
    eye.transform().SetPosition(Vec3(0.f, 8.f, 0.f));
    eye.transform().SetRotation(AngleAxis(180.f, kVecUp));
    eye.AddComponent<SwayingCamera>();

    for (int i = 0; i < kBoxes; ++i) {
        SceneObject& o = scene.CreateObject("Box");
        o.SetActive(false);
        o.SetLayer(kBoxLayer);
        o.transform().SetPosition(RandomPoint(Vec3(-80.f, 0.f, -200.f), Vec3(80.f, 25.f, -10.f)));
        o.transform().SetLocalScale(2.f * RandomPoint(Vec3(1.f, 1.f, 1.f), Vec3(6.f, 8.f, 6.f)));
        o.AddComponent<BoxCollider>();
        o.SetActive(true);
    }

    std::vector<SceneObject*> targets;
    for (int i = 0; i < n; ++i) {
        SceneObject& o = scene.CreateObject("Target");
        o.SetActive(false);
        o.SetLayer(kTargetLayer);
        o.transform().SetPosition(RandomPoint(Vec3(-100.f, 0.f, -250.f), Vec3(100.f, 40.f, 50.f)));
        o.AddComponent<SphereCollider>()->SetRadius(kTargetRadius);
        if (path == TargetPath::Game) {
            TargetObject* t = o.AddComponent<TargetObject>();
            t->obstructionLayer = static_cast<int32_t>(kSightLayers);
            t->InitTargetObject(static_cast<TypeObjectTarget>(i % kKinds), {}, {});
        }
        o.SetActive(true);
        targets.push_back(&o);
    }
    if (path == TargetPath::Engine) {
        SceneObject& o = scene.CreateObject("Targets");
        w.engineTargets = o.AddComponent<PeerTargets>();
        w.engineTargets->camera = w.camera;
        w.engineTargets->targets = targets;
    }

    for (int i = 0; i < n; ++i) {
        SceneObject& o = scene.CreateObject("Bird");
        o.SetActive(false);
        o.transform().SetPosition(RandomPoint(Vec3(-60.f, 2.f, -160.f), Vec3(60.f, 30.f, 10.f)));
        o.AddComponent<PeerBird>()->firstDelay = Random::Range(0.05f, 3.f);
        o.SetActive(true);
    }
    // Past the staggered take-offs: every bird is in flight.
    for (int i = 0; i < kSetUpFrames; ++i) scene.Tick();
    return w;
}

// What the frame just run found: targets visible, and those of them locked.
struct Seen {
    int visible = 0;
    int locked = 0;
};

Seen SeenByEngine(const World& w) { return {w.engineTargets->visible, w.engineTargets->locked}; }

Seen SeenByGame() {
    Seen seen;
    for (const TargetIconEntry& e : TargetIconManager::Instance()->_icons) {
        TargetIcon* icon = e.icon.get();
        if (!icon || !icon->gameObject().activeInHierarchy()) continue;
        ++seen.visible;
        if (icon->isLock()) ++seen.locked;
    }
    return seen;
}

void Report(benchmark::State& state, Seen seen) {
    state.counters["visible"] = seen.visible;
    state.counters["locked"] = seen.locked;
    state.counters["errors"] = static_cast<double>(Log::Count(LogLevel::Error, ""));
}

void BM_PeerEngine(benchmark::State& state) {
    Log::SetEcho(false);
    Scene scene;
    const World w = Build(scene, TargetPath::Engine, static_cast<int>(state.range(0)));
    const Seen seen = SeenByEngine(w);
    for (auto _ : state) scene.Tick();
    Report(state, seen);
}
BENCHMARK(BM_PeerEngine)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void BM_PeerGame(benchmark::State& state) {
    Log::SetEcho(false);
    Scene scene;
    Build(scene, TargetPath::Game, static_cast<int>(state.range(0)));
    const Seen seen = SeenByGame();
    for (auto _ : state) scene.Tick();
    Report(state, seen);
}
BENCHMARK(BM_PeerGame)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
