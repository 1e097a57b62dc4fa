/*
 * A run goes in order: the constructor fills the options, Play writes the script and runs a new
 * App to its end, and only then can Dump parse what was left in the out folder. Object and Fields
 * then narrow a parsed dump to one component's fields, throwing when nothing matches.
 */
#pragma once
// Runs the game through the app with a script and reads back its state dumps.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameTypes.h"
#include "platform/app/App.h"
#include "support/TempDir.h"

namespace sq::test {

class GameRun {
public:
    explicit GameRun(std::string assets, std::string scene) {
        RegisterGameTypes();
        options.headless = true;
        options.render = false;
        // Each frame advances 1/60 s, so 1.5 s of script time spans 90 frames.
        options.fixedStep = 1.0 / 60.0;
        options.seed = 1;
        options.assetsDir = std::move(assets);
        options.scenePath = std::move(scene);
        options.outDir = (dir.Path() / "out").string();
        options.quiet = true;
    }
    /// Plays the script (JSON text); returns the app's exit code.
    int Play(const std::string& script) {
        options.scriptPath = dir.Write("script.json", script).string();
        App app;
        return app.Run(options);
    }
    nlohmann::json Dump(const std::string& name) const {
        std::ifstream in(dir.Path() / "out" / name);
        return nlohmann::json::parse(in);
    }
    // The result refers into the dump passed in, so keep that dump in a named variable while using
    // it.
    static const nlohmann::json& Object(const nlohmann::json& dump, const std::string& path) {
        for (const auto& o : dump["objects"]) {
            if (o["path"] == path) return o;
        }
        throw std::runtime_error("no object " + path + " in the dump");
    }
    static const nlohmann::json& Fields(const nlohmann::json& object, const std::string& type) {
        for (const auto& c : object["components"]) {
            if (c["type"] == type) return c["fields"];
        }
        throw std::runtime_error("no component " + type);
    }

    TempDir dir;
    AppOptions options;
};

}  // namespace sq::test
