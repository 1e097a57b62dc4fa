// The shipped meadow at night with the night monster chasing the player, headless: frame cost
// with rendering off and on (540x960, SDL's offscreen driver).
//
// With rendering on, "quality" 1 is the full look (sun shadow map, 4x multisampling, moonlight and
// the lanterns' lights), 0 the low quality slow devices fall back to, 2 multisampling alone and 3
// the shadow map alone.
//
// Setup, outside the measurement: the meadow is loaded as the game loads it, night falls
// (LightController's fade, run to its end) and the night monster starts its chase (FollowPlayer).
// The player stands where the meadow starts it, about 28 m from the monster, which runs at 3 m/s
// straight at it; left alone it would reach the player within 10 s and stop to attack. So the
// monster is put back on its starting spot, with timing paused, each time it has run most of the
// way (kept 2 m or more short of its attack reach): every measured frame is a chase frame. The
// "caught" counter (frames in which it was not chasing) shows that this held; "light" is the
// sun's intensity once night has fallen. "errors" counts logged errors: with rendering on the
// repository's assets lack the icon font (the app's build copies it in from a Debian package),
// so one text glyph is not drawn and one error is logged.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <GLES3/gl3.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameBench.h"
#include "platform/app/ContentRuntime.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/GlContext.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "world/monsters/LightController.h"
#include "world/monsters/MonsterNightControll.h"

namespace {

using namespace sq;

// CPU seconds of the whole process so far, all threads (llvmpipe rasterises on threads of its
// own): on a shared machine a steadier measure of a frame's work than the wall clock.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr double kFrameSeconds = 1.0 / 60.0;
// Frames run after loading, before night falls: first frames, the player settled on the ground.
constexpr int kSettleFrames = 10;
// Metres the monster is kept short of its attack reach before it is put back.
constexpr float kChaseMarginMetres = 2.f;

using bench::Assets;
using bench::Prepare;

void BM_NightChaseFrame(benchmark::State& state) {
    Prepare();
    Log::Clear();
    const bool render = state.range(0) != 0;
    RenderQuality quality;  // 1: the full look
    if (state.range(1) == 0) quality = RenderQuality::Low();
    if (state.range(1) == 2) quality.shadowMap = false;  // multisampling alone
    if (state.range(1) == 3) quality.samples = 0;        // the shadow map alone
    std::unique_ptr<GlContext> gl;
    if (render) {
        GlContextSettings s;
        s.headless = true;
        gl = std::make_unique<GlContext>(s);
    }
    Scene scene;
    scene.time().SetFixedStep(kFrameSeconds);
    ContentRuntime::AddSystems(scene, gl.get());
    RenderSystem& rs = scene.GetOrAddSystem<RenderSystem>();
    rs.SetQuality(quality);
    SceneLoader(Assets()).Load(scene, "scenes/meadow.json");
    for (int i = 0; i < kSettleFrames; ++i) scene.Tick();

    LightController* night = LightController::Instance();
    night->ChangeNight();
    const int fadeFrames = static_cast<int>(std::ceil(night->_duration / kFrameSeconds)) + 2;
    for (int i = 0; i < fadeFrames; ++i) scene.Tick();

    MonsterNightControll* monster = scene.FindActiveComponent<MonsterNightControll>();
    if (!monster || !monster->_playerPos.get()) {
        state.SkipWithError("the meadow has no night monster with a player to chase");
        return;
    }
    Transform& body = monster->transform();
    const Vec3 startPos = body.position();
    const Quat startRot = body.rotation();
    const float reach = Distance(startPos, monster->_playerPos->transform().position()) -
                        MonsterNightControll::kAttackDistance - kChaseMarginMetres;
    const int chaseFrames =
        static_cast<int>(reach / (monster->_speedRun * static_cast<float>(kFrameSeconds)));
    monster->FollowPlayer(false);

    int framesSincePlaced = 0;
    int caught = 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        if (framesSincePlaced >= chaseFrames) {
            state.PauseTiming();
            body.SetPosition(startPos);
            body.SetRotation(startRot);
            framesSincePlaced = 0;
            state.ResumeTiming();
        }
        scene.Tick();
        if (gl) {
            gl->Swap();
            glFinish();  // the offscreen driver's swap does not wait for the picture; a window's does
        }
        ++framesSincePlaced;
        if (!monster->followPlayer()) ++caught;
    }
    state.counters["all_threads_ms"] =
        (ProcessCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["caught"] = caught;
    state.counters["chase_frames"] = chaseFrames;
    if (const Light* sun = night->_light.get()) state.counters["light"] = sun->intensity;
    state.counters["drawn"] = rs.lastStats().itemsDrawn;
    state.counters["errors"] = Log::Count(LogLevel::Error, "");
    state.counters["lamps"] = rs.lastStats().pointLights;
}
BENCHMARK(BM_NightChaseFrame)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({1, 2})
    ->Args({1, 3})
    ->ArgNames({"render", "quality"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
