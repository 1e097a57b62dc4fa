// The shipped meadow, headless: scene load time, frame cost with rendering off and on (540x960),
// and the process's peak memory (VmHWM) as a counter. With rendering on, "quality" 1 is the full
// look (sun shadow map, 4x multisampling), 0 the low quality that slow devices fall back to, 2
// multisampling alone and 3 the shadow map alone;
// "casters" counts the meshes in the shadow map, "casters_drawn" those of the last frame drawn
// afresh (the ones standing still are kept in a map of their own), "cameras_drawn" the cameras that drew
// (the photo camera stops while its live view is hidden). Wall time is the whole frame (Mesa's
// llvmpipe rasterises on threads of its own; each frame is finished before the next); CPU time is the main thread's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <GLES3/gl3.h>

#include <fstream>
#include <string>

#include "GameBench.h"
#include "platform/app/ContentRuntime.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"

namespace {

using namespace sq;

// CPU seconds of the whole process so far, all threads (llvmpipe rasterises on threads of its
// own): on a shared machine a steadier measure of a frame's work than the wall clock.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double PeakMemoryMiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // Matches the label only at the start of the line. stod skips the blanks after it and
        // stops at the unit, so "VmHWM:  204800 kB" gives 204800 / 1024 = 200 MiB.
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    // Without that file or line the counter reads 0 and the bench still runs.
    return 0.0;
}

using bench::Assets;
using bench::Prepare;

void BM_LoadMeadow(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        // Made and destroyed inside the loop, so each timed iteration starts from an empty scene
        // and includes its teardown.
        Scene scene;
        ContentRuntime::AddSystems(scene, nullptr);
        SceneLoader(Assets()).Load(scene, "scenes/meadow.json");
        benchmark::DoNotOptimize(scene.roots().size());
    }
    // The peak belongs to the whole process and never falls, so it also covers benchmarks run
    // earlier in it.
    state.counters["peak_MiB"] = PeakMemoryMiB();
}
BENCHMARK(BM_LoadMeadow)->Unit(benchmark::kMillisecond);

void BM_MeadowFrame(benchmark::State& state) {
    Prepare();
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
    scene.time().SetFixedStep(1.0 / 60.0);
    ContentRuntime::AddSystems(scene, gl.get());
    RenderSystem& rs = scene.GetOrAddSystem<RenderSystem>();
    rs.SetQuality(quality);
    SceneLoader(Assets()).Load(scene, "scenes/meadow.json");
    for (int i = 0; i < 10; ++i) scene.Tick();
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        scene.Tick();
        if (gl) {
            gl->Swap();
            // The offscreen driver's swap does not wait for the picture: a frame that never
            // leaves the default framebuffer would otherwise go uncounted (llvmpipe rasterises
            // it later, or never). A window's swap waits like this.
            glFinish();
        }
    }
    state.counters["all_threads_ms"] =
        (ProcessCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["peak_MiB"] = PeakMemoryMiB();
    state.counters["drawn"] = rs.lastStats().itemsDrawn;
    state.counters["casters"] = rs.lastStats().shadowCasters;
    state.counters["casters_drawn"] = rs.lastStats().shadowCastersDrawn;
    state.counters["cameras_drawn"] = rs.lastStats().cameras - rs.lastStats().camerasSkipped;
}
BENCHMARK(BM_MeadowFrame)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({1, 2})
    ->Args({1, 3})
    ->ArgNames({"render", "quality"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
