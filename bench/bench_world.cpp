// The living world's cost per frame, with rendering off: a flock of 500 birds kept in flight,
// 20 path monsters and 50 walkers, all on the game's own components, models and animation
// controllers, written as scene-file JSON here in the shapes tools/scenegen's kits give them.
//
// BM_WorldFrame/all: everything. BM_WorldFrame/birds_only: the flock alone, so the split shows.
//
// The flock: one BirdZone with a GridZone of 25 x 20 cells (one per bird). After the zone has
// placed the birds, all are sent up; from then on a bench-only shuttle sends them down and up in
// turn, staggered evenly over kShuttlePeriodSeconds, each switch cutting the flight before it
// ends. So every measured frame has all 500 birds mid-flight (flying flag on, flight tween
// running, turned along their travel), and about 3 new flights start in each.
//
// Counters, read after the measured frames: actors of each kind, birds mid-flight ("flying"),
// walkers showing their walk cycle ("walking"), scene objects (model nodes included) and errors
// logged (0: every model and controller loaded).
//
// The camera looks north over the field from its south end, as a player standing there would:
// the ponds and the flock are in view, so the monsters' target objects test their rays.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "GameBench.h"
#include "platform/anim/Animator.h"
#include "platform/app/ContentRuntime.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "player/PlayerWalkAnimation.h"
#include "world/birds/Bird.h"
#include "world/birds/BirdZone.h"
#include "world/birds/GridZone.h"
#include "world/monsters/MonsterControll.h"
#include "world/walkers/NpcFollowPath.h"
#include "world/walkers/NpcMove.h"

namespace {

using namespace sq;
using Json = nlohmann::json;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr uint64_t kSeed = 20240601;  // same cells, headings and swings on every run

// Layers and masks as tools/scenegen/scenekit.py and photokit.py write them.
constexpr int kLayerBlocker = 9;
constexpr int kObstructionLayers = -1825;  // all but UI, player, blocker and effects

// --- the flock (tools/scenegen/birdskit.py) ---
constexpr int kGridX = 25;
constexpr int kGridY = 20;            // 500 cells: a cell per bird, no shared cells
constexpr float kCellSpacing = 1.4f;  // metres
constexpr float kHoverHeight = 9.f;   // metres above the cell
constexpr int kPathRandomRange = 5;   // metres of sideways swing
constexpr float kFlightSeconds = 3.f;
// Shorter than a flight, so that no flight ever ends: no bird hovers still or lands.
constexpr float kShuttlePeriodSeconds = 2.5f;
// Frames run before measuring: two shuttle periods, so every bird is in the up-and-down rhythm.
constexpr int kWarmUpFrames = static_cast<int>(2.0 * kShuttlePeriodSeconds / kFrameSeconds) + 10;
const char* const kBirdModels[] = {"bird", "bird_blue", "bird_yellow", "bird_red"};
constexpr float kBirdScale = 0.45f;        // the bird's own object: its shadow disc
constexpr float kBirdModelScale = 4.889f;  // the model inside it, drawn 2.2 times sparrow size
constexpr float kBirdBodyHeight = 0.556f;  // body centre (photo ray aim), in the bird's units

// --- the path monsters (tools/scenegen/monsterskit.py) ---
constexpr int kMonsterColumns = 5;
constexpr float kMonsterColumnStep = 12.f;  // metres between pond centres: loops never meet
constexpr float kMonsterRowStep = 8.f;
constexpr float kMonsterSpeed = 1.1f;  // path units per second
constexpr float kMonsterScale = 1.4f;

// --- the walkers (tools/scenegen/walkerskit.py): half strollers, half patrollers ---
constexpr int kStrollColumns = 5;
constexpr float kStrollColumnStep = 10.f;  // metres: the 8 x 5 m stroll loops stay apart
constexpr float kStrollRowStep = 6.f;
constexpr float kStrollSpeed = 1.2f;
// Metres between patrol loops: a hold volume never touches a neighbour.
constexpr float kPatrolStep = 3.4f;
constexpr float kPatrolSpeed = 1.f;

struct Cast {
    int birds = 0;
    int monsters = 0;
    int walkers = 0;
};

using bench::Assets;
using bench::Prepare;

Json V(float x, float y, float z) {
    return Json::array({x, y, z});
}

Json Comp(const char* type, Json fields = Json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

/// Keeps a flock in the air: sends its birds down and up in turn, one every period / birds
/// seconds of game time, each switch interrupting the flight under way.
class FlockShuttle : public Component {
  public:
    Ref<BirdZone> zone;
    Ref<GridZone> grid;

    void OnUpdate() override {
        const std::vector<Ref<Bird>>& birds = zone->birds();
        if (birds.empty()) return;
        clock_ += scene().time().deltaTime();
        const double interval = kShuttlePeriodSeconds / static_cast<double>(birds.size());
        while (clock_ >= nextDue_) {
            const int i = static_cast<int>(cursor_);
            if (Bird* b = birds[cursor_].get()) {
                const Vec3 cell = grid->GetRandomPos(i);
                if (b->currentState() == &b->birdFlyUp) {
                    b->SwichStateDown(cell);
                } else {
                    b->SwichStateFly(cell + Vec3(0.f, kHoverHeight, 0.f));
                }
            }
            cursor_ = (cursor_ + 1) % birds.size();
            nextDue_ += interval;
        }
    }

  private:
    double clock_ = 0.0;
    double nextDue_ = 0.0;
    size_t cursor_ = 0;
};

Json Flock(int count) {
    Json birdIds = Json::array();
    Json birds = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "bird" + std::to_string(i);
        birdIds.push_back(id);
        const std::string model = std::string("models/") +
                                  kBirdModels[static_cast<size_t>(i) % std::size(kBirdModels)] +
                                  ".glb";
        birds.push_back(
            {{"id", id},
             {"name", "Bird" + std::to_string(i)},
             {"scale", V(kBirdScale, kBirdScale, kBirdScale)},
             {"components",
              Json::array({
                  Comp("SphereCollider", {{"center", V(0, kBirdBodyHeight, 0)}, {"radius", 0.444}}),
                  Comp("MeshRenderer",
                       {{"shape", "disc"}, {"shapeColor", {0.373, 0.561, 0.333, 1.0}}}),
                  Comp("Animator", {{"controller", "anim/bird.anim.json"}}),
                  Comp("TargetObject", {{"_posTarget", id + "Aim"},
                                        {"obstructionLayer", kObstructionLayers},
                                        {"_typeOfThisObject", 1}}),
                  Comp("Bird", {{"_targetObject", id},
                                {"_animator", id},
                                {"pathRandomRange", kPathRandomRange},
                                {"durationDown", kFlightSeconds},
                                {"durationUp", kFlightSeconds}}),
              })},
             {"children",
              Json::array({
                  {{"name", "Model"},
                   {"model", model},
                   {"position", V(0, -0.089f, 0)},
                   {"scale", V(kBirdModelScale, kBirdModelScale, kBirdModelScale)}},
                  {{"name", "Aim"}, {"id", id + "Aim"}, {"position", V(0, kBirdBodyHeight, 0)}},
              })}});
    }
    // Without the player there is nobody to walk into the zone: no trigger volume.
    return {{"name", "BirdZone"},
            {"id", "birdZone"},
            {"layer", kLayerBlocker},
            {"position", V(-17.5f, 0, 40)},
            {"components", Json::array({Comp("BirdZone", {{"_birds", birdIds},
                                                          {"_gridZone", "birdGrid"},
                                                          {"_heightFly", kHoverHeight},
                                                          {"_timeBackWithFood", 1.0},
                                                          {"_timeBackNotFood", 5.0}})})},
            {"children",
             Json::array({
                 {{"name", "Grid"},
                  {"id", "birdGrid"},
                  {"components", Json::array({Comp("GridZone", {{"gridSizeX", kGridX},
                                                                {"gridSizeY", kGridY},
                                                                {"spacing", kCellSpacing}})})}},
                 {{"name", "Flock"}, {"id", "birdFlock"}, {"children", birds}},
             })}};
}

// The loop monster's wobbly ring (monsterskit.py's LoopMonster path points).
Json LoopPoints() {
    return Json::array({V(3.0f, 0, 0.8f), V(2.328f, 0, 2.715f), V(0.344f, 0, 2.799f),
                        V(-1.362f, 0, 1.841f), V(-1.002f, 0, -0.068f), V(0.288f, 0, -1.442f),
                        V(2.265f, 0, -1.037f)});
}

void AddMonsters(Json& objects, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string id = "monster" + std::to_string(i);
        const float cx = -24.f + kMonsterColumnStep * static_cast<float>(i % kMonsterColumns);
        const float cz = 8.f + kMonsterRowStep * static_cast<float>(i / kMonsterColumns);
        objects.push_back(
            {{"name", "MonsterPath" + std::to_string(i)},
             {"id", id + "Path"},
             {"position", V(cx, 0.285f, cz)},
             {"components", Json::array({Comp("PathCreator", {{"points", LoopPoints()},
                                                              {"closed", true},
                                                              {"spacing", 0.1}})})}});
        objects.push_back(
            {{"name", "Monster" + std::to_string(i)},
             {"id", id},
             {"model", i % 2 == 0 ? "models/monster.glb" : "models/monster_pink.glb"},
             {"position", V(cx + 3.f, 0.285f, cz + 0.8f)},
             {"rotation", V(0, -19.337f, 0)},
             {"scale", V(kMonsterScale, kMonsterScale, kMonsterScale)},
             {"components",
              Json::array({
                  Comp("CapsuleCollider",
                       {{"center", V(0, 0.625f, 0)}, {"radius", 0.36}, {"height", 1.25}}),
                  Comp("MeshRenderer",
                       {{"shape", "disc"}, {"shapeColor", {0.298, 0.592, 0.69, 1.0}}}),
                  Comp("TargetObject", {{"_posTarget", id + "Aim"},
                                        {"obstructionLayer", kObstructionLayers},
                                        {"_typeOfThisObject", 2}}),
                  Comp("Animator", {{"controller", "anim/monster.anim.json"}}),
                  Comp("ModelMonster", {{"_animator", id}}),
                  Comp("MonsterControll", {{"pathSource", id + "Path"},
                                           {"endOfPathRule", 0},
                                           {"speed", kMonsterSpeed},
                                           {"_typeObjectTarget", 2},
                                           {"_modelMonster", id},
                                           {"_targetObjects", Json::array({id})}}),
              })},
             {"children",
              Json::array({{{"name", "Aim"}, {"id", id + "Aim"}, {"position", V(0, 0.62f, 0)}}})}});
    }
}

Json WalkerModel(const std::string& id, const char* gltf) {
    return {
        {"name", "Model"},
        {"id", id},
        {"model", gltf},
        {"components", Json::array({Comp("Animator", {{"controller", "anim/walker.anim.json"}})})}};
}

Json Shadow() {
    return {{"name", "Shadow"},
            {"model", "models/shadow_blob.glb"},
            {"position", V(0, 0.02f, 0)},
            {"scale", V(1.2f, 1, 1.2f)}};
}

// A waypoint walker on its own pentagon of waypoints (walkerskit.py's stroller).
void AddStroller(Json& objects, int i) {
    static const float kPoints[][2] = {
        {3.f, -5.f}, {8.f, -4.5f}, {9.5f, -8.f}, {5.f, -9.5f}, {1.5f, -8.f}};
    const std::string id = "stroller" + std::to_string(i);
    const float ox = -28.f + kStrollColumnStep * static_cast<float>(i % kStrollColumns);
    const float oz = -kStrollRowStep * static_cast<float>(i / kStrollColumns);
    Json ids = Json::array();
    Json points = Json::array();
    for (int k = 0; k < 5; ++k) {
        const std::string pid = id + "Point" + std::to_string(k);
        ids.push_back(pid);
        points.push_back({{"name", "Point" + std::to_string(k)},
                          {"id", pid},
                          {"position", V(ox + kPoints[k][0], 0, oz + kPoints[k][1])}});
    }
    objects.push_back(
        {{"name", "StrollRoute" + std::to_string(i)},
         {"id", id + "Route"},
         {"components",
          Json::array({Comp("NPCMovePath", {{"waypoints", ids}, {"_loopMove", true}})})},
         {"children", Json::array({{{"name", "Points"}, {"children", points}}})}});
    objects.push_back(
        {{"name", "Stroller" + std::to_string(i)},
         {"id", id},
         {"position", V(ox + kPoints[0][0], 0, oz + kPoints[0][1])},
         {"rotation", V(0, 84.289f, 0)},
         {"components", Json::array({Comp("NpcMove", {{"_npcMovePath", id + "Route"},
                                                      {"_moveSpeed", kStrollSpeed},
                                                      {"_loopMove", true},
                                                      {"_movingForward", true}}),
                                     Comp("PlayerWalkAnimation", {{"_animator", id + "Model"}})})},
         {"children", Json::array({WalkerModel(id + "Model", "models/walker_a.glb"), Shadow()})}});
}

// A path walker on its own long thin loop, with the volume that holds it (walkerskit.py's
// patroller).
void AddPatroller(Json& objects, int i) {
    constexpr float kSouth = -62.f, kNorth = -38.f, kWidth = 1.2f, kPointStep = 1.6f;
    const std::string id = "patroller" + std::to_string(i);
    const float x = -41.f + kPatrolStep * static_cast<float>(i);
    const int n = static_cast<int>((kNorth - kSouth) / kPointStep);
    // Out along one line and back along the other, round at both ends.
    const auto along = [&](int k) {
        return (kNorth - kSouth) * static_cast<float>(k) / static_cast<float>(n);
    };
    Json points = Json::array();
    for (int k = 0; k <= n; ++k) points.push_back(V(x, 0, kSouth + along(k)));
    points.push_back(V(x + kWidth * 0.5f, 0, kNorth + 0.6f));
    for (int k = 0; k <= n; ++k) points.push_back(V(x + kWidth, 0, kNorth - along(k)));
    points.push_back(V(x + kWidth * 0.5f, 0, kSouth - 0.6f));
    objects.push_back(
        {{"name", "PatrolPath" + std::to_string(i)},
         {"id", id + "Path"},
         {"components",
          Json::array({Comp("PathCreator", {{"points", points}, {"closed", true}})})}});
    objects.push_back(
        {{"name", "Patroller" + std::to_string(i)},
         {"id", id},
         {"position", points[0]},
         {"components",
          Json::array(
              {Comp("NpcFollowPath",
                    {{"pathSource", id + "Path"}, {"endOfPathRule", 0}, {"speed", kPatrolSpeed}}),
               Comp("CapsuleCollider",
                    {{"center", V(0, 0.825f, 0)}, {"radius", 0.28}, {"height", 1.65}}),
               Comp("PlayerWalkAnimation", {{"_animator", id + "Model"}})})},
         {"children",
          Json::array({WalkerModel(id + "Model", "models/walker_b.glb"),
                       Shadow(),
                       {{"name", "HoldVolume"},
                        {"id", id + "Hold"},
                        {"layer", kLayerBlocker},
                        {"components",
                         Json::array({Comp("SphereCollider", {{"center", V(0, 0.9f, 0)},
                                                              {"radius", 1.1},
                                                              {"isTrigger", true}}),
                                      Comp("NpcTriggerCheck", {{"_npcFollowPath", id}})})}}})}});
}

Json WorldScene(const Cast& cast) {
    Json objects = Json::array();
    objects.push_back(
        {{"name", "Main Camera"},
         {"id", "mainCamera"},
         {"tag", "MainCamera"},
         {"position", V(0, 6, -75)},
         {"rotation", V(8, 0, 0)},
         {"components",
          Json::array({Comp(
              "Camera", {{"fieldOfView", 55}, {"nearClipPlane", 0.2}, {"farClipPlane", 160}})})}});
    if (cast.birds > 0) objects.push_back(Flock(cast.birds));
    AddMonsters(objects, cast.monsters);
    for (int i = 0; i < cast.walkers; ++i) {
        if (i % 2 == 0) {
            AddStroller(objects, i / 2);
        } else {
            AddPatroller(objects, i / 2);
        }
    }
    return {{"format", 1}, {"objects", objects}};
}

void BM_WorldFrame(benchmark::State& state, Cast cast) {
    Prepare();
    Log::Clear();
    Random::Seed(kSeed);
    Scene scene;
    scene.time().SetFixedStep(kFrameSeconds);
    ContentRuntime::AddSystems(scene, nullptr);
    SceneLoader(Assets()).LoadText(scene, WorldScene(cast).dump(), "world.scene");
    scene.Tick();  // first frames: the zone has placed its birds, eating

    std::vector<Bird*> birds = scene.FindActiveComponents<Bird>();
    if (!birds.empty()) {
        BirdZone* zone = scene.FindActiveComponent<BirdZone>();
        GridZone* grid = scene.FindActiveComponent<GridZone>();
        // All up at once, as when the player walks in; the shuttle takes over from here.
        for (int i = 0; i < static_cast<int>(zone->birds().size()); ++i) {
            zone->birds()[static_cast<size_t>(i)]->SwichStateFly(grid->GetRandomPos(i) +
                                                                 Vec3(0.f, kHoverHeight, 0.f));
        }
        FlockShuttle* shuttle = zone->gameObject().AddComponent<FlockShuttle>();
        shuttle->zone = zone;
        shuttle->grid = grid;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) scene.Tick();

    for (auto _ : state) scene.Tick();

    int flying = 0;
    for (const Bird* b : birds) {
        const Animator* a = b->gameObject().GetComponent<Animator>();
        if (a && a->GetBool("Fly") && b->currentState() != &b->birdEat) ++flying;
    }
    state.counters["birds"] = static_cast<double>(birds.size());
    state.counters["flying"] = flying;
    state.counters["monsters"] =
        static_cast<double>(scene.FindActiveComponents<MonsterControll>().size());
    int walking = 0;
    for (const PlayerWalkAnimation* w : scene.FindActiveComponents<PlayerWalkAnimation>()) {
        if (w->_walking) ++walking;
    }
    state.counters["walking"] = walking;
    state.counters["walkers"] =
        static_cast<double>(scene.FindActiveComponents<NpcMove>().size() +
                            scene.FindActiveComponents<NpcFollowPath>().size());
    state.counters["objects"] = static_cast<double>(scene.AllObjects().size());
    state.counters["errors"] = Log::Count(LogLevel::Error, "");
}
BENCHMARK_CAPTURE(BM_WorldFrame, all, Cast{500, 20, 50})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WorldFrame, birds_only, Cast{500, 0, 0})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
