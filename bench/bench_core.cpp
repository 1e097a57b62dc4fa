// Runtime costs: the frame loop over many components, resuming routines, and one event raise.
#include <benchmark/benchmark.h>

#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {

using namespace sq;

class Empty : public Component {
public:
    void OnUpdate() override {}
    void OnLateUpdate() override {}
};

class Spinner : public Component {
public:
    Routine Spin() {
        for (;;) co_await WaitNextFrame{};
    }
};

class Receiver : public Component {
public:
    void Hit(int v) { sum += v; }
    int sum = 0;
};

// One frame with N components that have empty update and after-update operations (no physics
// step: the fixed step is below 20 ms). Reported per component per callback.
void BM_FrameLoopEmptyComponents(benchmark::State& state) {
    Log::SetEcho(false);
    Scene scene;
    scene.time().SetFixedStep(1.0 / 100.0);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) scene.CreateObject("o").AddComponent<Empty>();
    scene.Tick();
    for (auto _ : state) scene.Tick();
    // Two per-frame callbacks (update, after-update) per component.
    state.counters["ns_per_component_callback"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n * 2,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoopEmptyComponents)->Arg(10000);

// ResumeTimed only resumes waits begun in an earlier frame, so the frame counter must move:
// a full frame per iteration measures the routine phase plus the (empty) rest of the loop.
void BM_FrameWithRoutines(benchmark::State& state) {
    Log::SetEcho(false);
    Scene scene;
    scene.time().SetFixedStep(1.0 / 100.0);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Spinner* s = scene.CreateObject("r").AddComponent<Spinner>();
        s->StartRoutine(s->Spin());
    }
    scene.Tick();
    for (auto _ : state) scene.Tick();
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000);

void BM_EventRaise(benchmark::State& state) {
    Log::SetEcho(false);
    Scene scene;
    Event<int> event;
    std::vector<Receiver*> rs;
    for (int i = 0; i < state.range(0); ++i) {
        Receiver* r = scene.CreateObject("s").AddComponent<Receiver>();
        event.Add(Callback<int>::Bind(r, &Receiver::Hit));
        rs.push_back(r);
    }
    for (auto _ : state) event.Raise(1);
    benchmark::DoNotOptimize(rs.front()->sum);
}
BENCHMARK(BM_EventRaise)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
