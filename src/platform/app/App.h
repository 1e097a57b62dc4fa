#pragma once
// The game's program: a window (or a headless run), the frame loop, input, scripted play,
// screenshots and state dumps. The game hands in its scene and its component types.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sq {

class Scene;

/// How to run.
struct AppOptions {
    int width = 540;               ///< window / headless screen size, pixels
    int height = 960;
    bool headless = false;         ///< no window: SDL's offscreen driver (real GL) ...
    bool render = true;            ///< ... or, with render off, logic only
    std::optional<uint64_t> seed;  ///< random seed (headless default 1)
    std::optional<double> fixedStep;  ///< real seconds per frame (headless default 1/60)
    std::string scriptPath;        ///< input script (JSON), optional
    std::string outDir = ".";      ///< where screenshots and dumps go
    std::string assetsDir;         ///< asset root (default: next to the executable, or ./assets)
    std::string scenePath = "scenes/meadow.json";  ///< scene, relative to the asset root
    std::optional<long long> frames;    ///< stop after this many frames
    std::optional<double> seconds;      ///< stop after this much real time
    std::string screenshotAtEnd;        ///< file name for a screenshot of the last frame
    std::string dumpAtEnd;              ///< file name for a state dump of the last frame
    bool quiet = false;            ///< no log echo to the console
    double monkeySeconds = 0.0;    ///< seeded random input for this long after the script (soak runs)
    std::string photosDir;         ///< where the album saves each photo as a PNG; empty = nowhere
};

/// Exit codes of the program.
enum ExitCode : int {
    kExitOk = 0,
    kExitBadArguments = 2,
    kExitBadScript = 3,
    kExitBadContent = 4,
    kExitRuntime = 5,
};

/// Parses the command line; on a bad command line prints why and returns the exit code to use.
std::optional<AppOptions> ParseAppOptions(int argc, char** argv, int& exitCode);

class App {
public:
    /// Called after the runtime is ready and before the scene file is loaded (register types,
    /// add systems); and after loading (wiring that needs the scene).
    std::function<void(Scene&)> beforeLoad;
    std::function<void(Scene&)> afterLoad;

    /// Runs until the window closes, the script ends or the frame/second limit is hit.
    int Run(const AppOptions& options);
};

}  // namespace sq
