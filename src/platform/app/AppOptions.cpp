// The command line: options, their checks and the headless defaults.
#include "platform/app/App.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>

#include "platform/core/GameTime.h"

namespace sq {
namespace {

namespace fs = std::filesystem;

constexpr double kHeadlessStep = 1.0 / 60.0;
constexpr uint64_t kHeadlessSeed = 1;
constexpr int kMinSidePx = 64;
constexpr int kMaxSidePx = 8192;
constexpr double kMinFixedStep = 0.0001;

// Says why the command line is refused; ParseAppOptions then returns nothing.
struct Refusal {
    std::string message;
};

// "540x960": two whole numbers of pixels and nothing else around them.
bool ParseSize(const std::string& text, int& width, int& height) {
    auto number = [&](size_t& at, int& out) {
        const size_t start = at;
        long long v = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 6) {
            v = v * 10 + (text[at] - '0');
            ++at;
        }
        if (at == start || (at < text.size() && text[at] >= '0' && text[at] <= '9')) return false;
        out = static_cast<int>(v);
        return true;
    };
    size_t at = 0;
    if (!number(at, width)) return false;
    if (at >= text.size() || (text[at] != 'x' && text[at] != 'X')) return false;
    ++at;
    if (!number(at, height)) return false;
    return at == text.size();
}

bool PlainFileName(const std::string& file) {
    return file.find_first_of(std::string("/\\\0", 3)) == std::string::npos && file != "." && file != "..";
}

// The output folder exists (made if need be), and the game may write files into it.
void CheckOutputFolder(const std::string& dir) {
    std::error_code ec;
    const fs::path path(dir);
    const bool exists = fs::exists(path, ec);
    if (ec) throw Refusal{"--out " + dir + ": can't reach the folder (" + ec.message() + ")"};
    if (!exists) {
        fs::create_directories(path, ec);
        if (ec) throw Refusal{"--out " + dir + ": can't create the folder (" + ec.message() + ")"};
    }
    const bool folder = fs::is_directory(path, ec);
    if (ec || !folder) throw Refusal{"--out " + dir + ": is not a folder"};
    if (::access(path.c_str(), W_OK | X_OK) != 0) {
        throw Refusal{"--out " + dir + ": the game may not write into this folder"};
    }
}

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
    cli.add_option("--fixed-step", step, "Real seconds per frame, 0.0001 to 0.25 (headless default 1/60)");
    cli.add_option("--script", o.scriptPath, "Input script (JSON)")->check(CLI::ExistingFile);
    cli.add_option("--out", o.outDir, "Folder for screenshots and dumps");
    cli.add_option("--assets", o.assetsDir, "Asset folder")->check(CLI::ExistingDirectory);
    cli.add_option("--scene", o.scenePath, "Scene file inside the asset folder");
    cli.add_option("--frames", o.frames, "Stop after this many frames");
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds");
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
                   "After the script (if any), this many seconds of seeded random touches, clicks and slider values");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = cli.exit(e);
        if (exitCode != 0) exitCode = kExitBadArguments;
        return std::nullopt;
    }
    try {
        if (!size.empty()) {
            int w = 0, h = 0;
            if (!ParseSize(size, w, h) || w < kMinSidePx || h < kMinSidePx || w > kMaxSidePx || h > kMaxSidePx) {
                throw Refusal{"--size: expected WIDTHxHEIGHT with sides 64..8192, e.g. 540x960"};
            }
            o.width = w;
            o.height = h;
        }
        if (noRender && !o.headless) throw Refusal{"--no-render needs --headless"};
        o.render = !noRender;
        for (const std::string* f : {&o.screenshotAtEnd, &o.dumpAtEnd}) {
            if (!f->empty() && !PlainFileName(*f)) {
                throw Refusal{"--screenshot/--dump take a plain file name; use --out for the folder"};
            }
        }
        if (cli.count("--fixed-step")) {
            // Longer frames would be cut to the clock's longest step, and scripted times with them.
            if (!(step >= kMinFixedStep && step <= GameTime::kMaxRealStep)) {
                throw Refusal{"--fixed-step: expected seconds per frame from 0.0001 to 0.25"};
            }
            o.fixedStep = step;
        }
        if (o.frames && *o.frames <= 0) throw Refusal{"--frames: expected a number of frames of 1 or more"};
        if (o.seconds && !(std::isfinite(*o.seconds) && *o.seconds > 0.0)) {
            throw Refusal{"--seconds: expected a number of seconds above 0"};
        }
        if (cli.count("--monkey") && !(std::isfinite(o.monkeySeconds) && o.monkeySeconds > 0.0)) {
            throw Refusal{"--monkey: expected a number of seconds above 0"};
        }
        // Checked now, not after the whole run has been played.
        CheckOutputFolder(o.outDir);
    } catch (const Refusal& r) {
        std::fprintf(stderr, "snapquest: %s\n", r.message.c_str());
        exitCode = kExitBadArguments;
        return std::nullopt;
    }
    if (cli.count("--seed")) o.seed = seed;
    if (o.headless) {
        if (!o.fixedStep) o.fixedStep = kHeadlessStep;
        if (!o.seed) o.seed = kHeadlessSeed;
    }
    exitCode = kExitOk;
    return o;
}

}  // namespace sq
