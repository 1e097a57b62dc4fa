// The path component's queries, per call: a pond-sized loop (about 60 m of path, a vertex every
// 10 cm) asked for the point and direction at a distance, and for the closest distance along it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/path/VertexPath.h"

namespace sq {
namespace {

VertexPath PondLoop() {
    std::vector<Vec3> points;
    constexpr int kPoints = 12;
    for (int i = 0; i < kPoints; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kPoints;
        // An uneven oval, as the pond paths are.
        points.emplace_back(11.f * std::cos(a), 0.2f * std::sin(3.f * a), 7.f * std::sin(a) + std::sin(2.f * a));
    }
    return VertexPath(points, /*closed=*/true);
}

void BM_PointAndDirectionAtDistance(benchmark::State& state) {
    const VertexPath path = PondLoop();
    const auto rule = static_cast<EndOfPathInstruction>(state.range(0));
    float d = 0.f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.GetPointAtDistance(d, rule));
        benchmark::DoNotOptimize(path.GetDirectionAtDistance(d, rule));
        d += 0.37f;  // a swimmer's step, wrapping many times
    }
    state.counters["vertices"] = static_cast<double>(path.vertices().size());
}
BENCHMARK(BM_PointAndDirectionAtDistance)
    ->Arg(static_cast<int>(EndOfPathInstruction::Loop))
    ->Arg(static_cast<int>(EndOfPathInstruction::Reverse))
    ->Arg(static_cast<int>(EndOfPathInstruction::Stop));

void BM_ClosestDistanceAlongPath(benchmark::State& state) {
    const VertexPath path = PondLoop();
    float a = 0.f;
    for (auto _ : state) {
        const Vec3 p(13.f * std::cos(a), 0.f, 9.f * std::sin(a));
        benchmark::DoNotOptimize(path.GetClosestDistanceAlongPath(p));
        a += 0.1f;
    }
    state.counters["vertices"] = static_cast<double>(path.vertices().size());
}
BENCHMARK(BM_ClosestDistanceAlongPath);

}  // namespace
}  // namespace sq

BENCHMARK_MAIN();
