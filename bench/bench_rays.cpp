// What one ray cast costs in a world of 2,000 colliders (1,000 still boxes, 1,000 spheres), inside
// a query batch and outside one, with nothing moved and with one collider moved before each ray.
// A ray outside a batch only syncs what changed, so it should cost about what it costs inside.
//
// BM_Ray/<batch>/<moved>: batch 1 = inside one batch opened before the timing; moved 1 = the
// same sphere (the player, say) moved before every ray (inside a batch, that move waits for the
// next sync).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace sq;

constexpr uint64_t kSeed = 20270102;
constexpr int kBoxes = 1000;
constexpr int kSpheres = 1000;
constexpr int kRayCount = 64;  // rays cycled through, so each is not the same cached walk

Vec3 RandomPoint(Vec3 min, Vec3 max) {
    return Vec3(Random::Range(min.x, max.x), Random::Range(min.y, max.y), Random::Range(min.z, max.z));
}

void BM_Ray(benchmark::State& state) {
    const bool inBatch = state.range(0) != 0;
    const bool moveOne = state.range(1) != 0;
    Log::SetEcho(false);
    Random::Seed(kSeed);
    Scene scene;
    for (int i = 0; i < kBoxes; ++i) {
        SceneObject& o = scene.CreateObject("Box");
        o.transform().SetPosition(RandomPoint(Vec3(-100.f, 0.f, -200.f), Vec3(100.f, 20.f, 200.f)));
        o.AddComponent<BoxCollider>()->SetSize(RandomPoint(Vec3(1.f), Vec3(4.f)));
    }
    std::vector<SceneObject*> spheres;
    for (int i = 0; i < kSpheres; ++i) {
        SceneObject& o = scene.CreateObject("Sphere");
        o.transform().SetPosition(RandomPoint(Vec3(-100.f, 0.f, -200.f), Vec3(100.f, 20.f, 200.f)));
        o.AddComponent<SphereCollider>()->SetRadius(0.5f);
        spheres.push_back(&o);
    }
    PhysicsWorld& world = scene.GetOrAddSystem<PhysicsWorld>();
    scene.time().SetFixedStep(1.0 / 60.0);
    for (int i = 0; i < 60; ++i) scene.Tick();  // everything settled into the ray tree
    std::vector<Vec3> dirs;
    for (int i = 0; i < kRayCount; ++i) dirs.push_back(RandomPoint(Vec3(-1.f, -0.2f, -1.f), Vec3(1.f, 0.2f, 1.f)));

    std::unique_ptr<PhysicsWorld::QueryBatch> batch;
    if (inBatch) batch = std::make_unique<PhysicsWorld::QueryBatch>(world);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        if (moveOne) {
            // Back and forth by a millimetre, so it stays where the rays meet what they met.
            SceneObject& s = *spheres.front();
            s.transform().SetPosition(s.transform().position() + Vec3(0.f, (i % 2 == 0) ? 0.001f : -0.001f, 0.f));
        }
        RaycastHit hit;
        if (world.Raycast(Vec3(0.f, 10.f, 0.f), dirs[i % dirs.size()], 500.f, PhysicsWorld::kAllLayers, hit)) ++hits;
        ++i;
    }
    state.counters["hitShare"] = static_cast<double>(hits) / static_cast<double>(std::max<size_t>(i, 1));
    state.counters["errors"] = Log::Count(LogLevel::Error, "");
}
BENCHMARK(BM_Ray)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"batch", "moved"})->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
