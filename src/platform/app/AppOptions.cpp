// The command line: options, their checks and the headless defaults.
#include "platform/app/App.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <CLI/CLI.hpp>

namespace sq {
namespace {

constexpr double kHeadlessStep = 1.0 / 60.0;
constexpr uint64_t kHeadlessSeed = 1;

}  // namespace

std::optional<AppOptions> ParseAppOptions(int argc, char** argv, int& exitCode) {
    AppOptions o;
    CLI::App cli{"Snapquest: a photography game. Drag up to walk, sideways to turn."};
    std::string size;
    double step = 0.0;
    uint64_t seed = 0;
    bool noRender = false;
    cli.add_flag("--headless", o.headless, "Run without a window (offscreen rendering)");
    cli.add_flag("--no-render", noRender, "With --headless: logic only, no GL at all");
    cli.add_option("--size", size, "Screen size WIDTHxHEIGHT in pixels (default 540x960)");
    cli.add_option("--seed", seed, "Random seed (headless default 1)");
    cli.add_option("--fixed-step", step, "Real seconds per frame (headless default 1/60)")
        ->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--script", o.scriptPath, "Input script (JSON)")->check(CLI::ExistingFile);
    cli.add_option("--out", o.outDir, "Folder for screenshots and dumps");
    cli.add_option("--assets", o.assetsDir, "Asset folder")->check(CLI::ExistingDirectory);
    cli.add_option("--scene", o.scenePath, "Scene file inside the asset folder");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds")->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", o.screenshotAtEnd, "Screenshot of the last frame (file name in --out)");
    cli.add_option("--dump", o.dumpAtEnd, "State dump of the last frame (file name in --out)");
    cli.add_flag("--quiet", o.quiet, "Don't echo the log");
    cli.add_option("--photos", o.photosDir, "Save every photo as a PNG named by time into this folder")
        ->check([](const std::string& dir) {
            std::error_code ec;
            if (dir.empty()) return std::string("an empty folder name");
            if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
                return dir + " is a file, not a folder";
            }
            return std::string();
        });
    cli.add_option("--monkey", o.monkeySeconds,
                   "After the script (if any), this many seconds of seeded random touches, clicks and slider values")
        ->check(CLI::PositiveNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = cli.exit(e);
        if (exitCode != 0) exitCode = kExitBadArguments;
        return std::nullopt;
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0;
        if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 ||
            w > 8192 || h > 8192) {
            std::fprintf(stderr, "snapquest: --size: expected WIDTHxHEIGHT with sides 64..8192, e.g. 540x960\n");
            exitCode = kExitBadArguments;
            return std::nullopt;
        }
        o.width = w;
        o.height = h;
    }
    if (noRender && !o.headless) {
        std::fprintf(stderr, "snapquest: --no-render needs --headless\n");
        exitCode = kExitBadArguments;
        return std::nullopt;
    }
    o.render = !noRender;
    for (const std::string* f : {&o.screenshotAtEnd, &o.dumpAtEnd}) {
        if (f->find('/') != std::string::npos || f->find('\\') != std::string::npos) {
            std::fprintf(stderr, "snapquest: --screenshot/--dump take a plain file name; use --out for the folder\n");
            exitCode = kExitBadArguments;
            return std::nullopt;
        }
    }
    if (step > 0.0) o.fixedStep = step;
    if (cli.count("--seed")) o.seed = seed;
    if (o.headless) {
        if (!o.fixedStep) o.fixedStep = kHeadlessStep;
        if (!o.seed) o.seed = kHeadlessSeed;
    }
    exitCode = kExitOk;
    return o;
}

}  // namespace sq
