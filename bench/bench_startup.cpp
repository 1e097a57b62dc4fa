// Start-up of the shipped game, as a player's process sees it: the snapquest executable run
// headless for one frame, rendered (offscreen GL) and with rendering off. The time is the whole
// process, from the spawn to its exit (loading, the first frame, and closing down); the counter
// "first_frame_ms" is the game's own report of when its first frame was done, from the start of
// its run. The median of the repetitions is the figure to quote.
//
//   build/ci/bench/bench_startup --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The rendered run is measured twice: as a player's second start finds the GL driver (its disk
// cache of built programs warm from the first), and with that cache off, as on a machine that
// never ran the game (Mesa builds every program and variant anew).
//
// SQ_STARTUP_ASSETS=DIR runs it on another asset folder (say, an older copy of the content).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The environment of a run: ours, with Mesa's program cache off for a cold start.
std::vector<std::string> ChildEnvironment(bool coldCache) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (coldCache && std::string(*e).rfind("MESA_SHADER_CACHE_DISABLE=", 0) == 0) continue;
        env.emplace_back(*e);
    }
    if (coldCache) env.emplace_back("MESA_SHADER_CACHE_DISABLE=true");
    return env;
}

// Runs the game once; returns what it printed on stdout, throws when it did not exit with 0.
std::string RunGame(const std::vector<std::string>& extra, bool coldCache) {
    const std::string out = (std::filesystem::temp_directory_path() / "bench_startup").string();
    std::vector<std::string> args = {SQ_GAME_EXECUTABLE, "--headless", "--frames", "1", "--out", out};
    args.insert(args.end(), extra.begin(), extra.end());
    if (const char* assets = std::getenv("SQ_STARTUP_ASSETS")) {
        args.push_back("--assets");
        args.push_back(assets);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = ChildEnvironment(coldCache);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    if (spawned != 0) throw std::runtime_error("can't start " + args[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the game failed: " + said);
    return said;
}

// The game's "first frame at N ms" from its closing line.
double FirstFrameMs(const std::string& said) {
    const std::string key = "first frame at ";
    const size_t at = said.find(key);
    return at == std::string::npos ? 0.0 : std::strtod(said.c_str() + at + key.size(), nullptr);
}

void BM_Startup(benchmark::State& state) {
    const bool render = state.range(0) != 0;
    const bool coldCache = state.range(1) != 0;
    std::vector<std::string> extra;
    if (!render) extra.push_back("--no-render");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    double firstFrame = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::string said;
        try {
            said = RunGame(extra, coldCache);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        firstFrame += FirstFrameMs(said);
    }
    state.counters["first_frame_ms"] = benchmark::Counter(firstFrame / static_cast<double>(state.iterations()));
    state.SetLabel(!render ? "--no-render" : coldCache ? "rendered, cold program cache" : "rendered");
}
// Args: rendered, program cache off.
BENCHMARK(BM_Startup)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
