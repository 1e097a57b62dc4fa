#include "platform/app/App.h"

#include <unistd.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/app/ContentRuntime.h"
#include "platform/app/InputMonkey.h"
#include "platform/app/InputScript.h"
#include "platform/app/StateDump.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/GlContext.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/ValueControl.h"

namespace sq {
namespace {

namespace fs = std::filesystem;

// Frames a headless run without a script or limit plays (two seconds at 60 Hz).
constexpr long long kDefaultHeadlessFrames = 120;
constexpr uint64_t kHeadlessSeed = 1;

fs::path ExecutableDir() {
    char* base = SDL_GetBasePath();
    fs::path dir = base ? fs::path(base) : fs::current_path();
    SDL_free(base);
    return dir;
}

fs::path FindAssets(const std::string& given) {
    if (!given.empty()) return given;
    for (const fs::path& p : {ExecutableDir() / "assets", fs::current_path() / "assets"}) {
        if (fs::is_directory(p)) return p;
    }
    return ExecutableDir() / "assets";
}

SceneObject* FindTarget(Scene& scene, const std::string& nameOrPath) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') return scene.FindByPath(nameOrPath);
    return scene.Find(nameOrPath);
}

OpArg ToArg(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return static_cast<int32_t>(j.get<long long>());
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    return std::monostate{};
}

// Seconds between two memory reports of a random-play run.
constexpr double kMonkeyReportSeconds = 60.0;

// Resident memory of this process (0 where the system doesn't tell).
long long ResidentKiB() {
    long long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * (page / 1024) : 0;
}

class Runner {
public:
    Runner(const AppOptions& o, App& app) : opt_(o), app_(app) {}

    int Run() {
        Log::SetEcho(!opt_.quiet);
        Screen::SetSize(opt_.width, opt_.height);
        std::optional<InputScript> script;
        if (!opt_.scriptPath.empty()) {
            try {
                script = InputScript::Load(opt_.scriptPath);
            } catch (const ScriptError& e) {
                std::fprintf(stderr, "snapquest: %s\n", e.what());
                return kExitBadScript;
            }
            if (!opt_.render) {
                for (const ScriptStep& s : script->steps()) {
                    if (s.kind == ScriptStep::Kind::Screenshot) {
                        std::fprintf(stderr, "snapquest: %s: screenshots need rendering; drop --no-render\n",
                                     opt_.scriptPath.c_str());
                        return kExitBadScript;
                    }
                }
            }
        }
        if (!opt_.render && !opt_.screenshotAtEnd.empty()) {
            std::fprintf(stderr, "snapquest: --screenshot needs rendering; drop --no-render\n");
            return kExitBadArguments;
        }
        std::error_code ec;
        fs::create_directories(opt_.outDir, ec);
        if (!fs::is_directory(opt_.outDir)) {
            std::fprintf(stderr, "snapquest: can't create the output folder %s\n", opt_.outDir.c_str());
            return kExitBadArguments;
        }

        std::unique_ptr<AssetRoot> assets;
        try {
            assets = std::make_unique<AssetRoot>(FindAssets(opt_.assetsDir));
        } catch (const AssetError& e) {
            std::fprintf(stderr, "snapquest: %s\n", e.what());
            return kExitBadContent;
        }

        std::unique_ptr<GlContext> gl;
        if (opt_.render) {
            try {
                GlContextSettings gs;
                gs.widthPx = opt_.width;
                gs.heightPx = opt_.height;
                gs.headless = opt_.headless;
                gl = std::make_unique<GlContext>(gs);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "snapquest: can't open the %s: %s\n",
                             opt_.headless ? "offscreen GL context" : "game window", e.what());
                if (!opt_.headless) std::fprintf(stderr, "Without a display, try --headless.\n");
                return kExitRuntime;
            }
        }
        if (opt_.seed) Random::Seed(*opt_.seed);

        // Headless runs mix on SDL's dummy driver: sounds are timed but unheard.
        ContentRuntime content(*assets, opt_.headless);
        Scene scene;  // torn down before the content runtime closes the audio
        scene_ = &scene;
        if (opt_.fixedStep) scene.time().SetFixedStep(*opt_.fixedStep);
        ui_ = &ContentRuntime::AddSystems(scene, gl.get());
        if (app_.beforeLoad) app_.beforeLoad(scene);
        try {
            SceneLoader loader(*assets);
            loader.Load(scene, opt_.scenePath);
        } catch (const SceneLoadError& e) {
            std::fprintf(stderr, "snapquest: can't load the scene: %s\n", e.what());
            return kExitBadContent;
        }
        for (MeshCollider* m : scene.FindActiveComponents<MeshCollider>()) {
            if (!m->mesh.empty() && !m->sharedMesh()) {
                std::fprintf(stderr, "snapquest: can't load the scene: %s: %s: mesh '%s' not found (expected "
                             "\"models/file.gltf#NodeName\")\n",
                             opt_.scenePath.c_str(), m->DebugName().c_str(), m->mesh.c_str());
                return kExitBadContent;
            }
        }
        if (app_.afterLoad) app_.afterLoad(scene);

        const bool windowed = gl && !opt_.headless;
        bool running = true;
        long long frames = 0;
        std::optional<InputMonkey> monkey;
        double monkeyUntil = 0.0, nextReport = 0.0;
        while (running) {
            const uint32_t frameStart = SDL_GetTicks();
            if (windowed) running = PollWindow();
            if (script) {
                // A step at time t belongs to the frame that ends at or after t (with a fixed step
                // that end is known now); input goes in before the frame, outputs after it.
                const double frameEnd = scene.time().realtime() + scene.time().fixedStep().value_or(0.0);
                for (const ScriptStep* s : script->TakeDue(frameEnd, frames + 1)) {
                    if (s->kind == ScriptStep::Kind::Screenshot || s->kind == ScriptStep::Kind::Dump) {
                        afterFrame_.push_back(s);
                        continue;
                    }
                    if (!Apply(*s)) return kExitBadScript;
                }
            }
            const bool scriptDone = !script || script->finished(scene.time().realtime(), frames);
            if (opt_.monkeySeconds > 0.0 && scriptDone) {
                if (!monkey) {
                    monkey.emplace(opt_.seed.value_or(kHeadlessSeed), Vec2(opt_.width, opt_.height));
                    monkeyUntil = scene.time().realtime() + opt_.monkeySeconds;
                    nextReport = scene.time().realtime();
                    Log::Info("random play for {:.0f} s", opt_.monkeySeconds);
                }
                if (scene.time().realtime() < monkeyUntil) monkey->Step(scene, *ui_);
                if (scene.time().realtime() >= nextReport) {
                    // Soak runs read these lines to see that memory stays flat.
                    Log::Info("random play: {:.0f} s, {} touches, {} clicks, {} slider values, resident {} KiB",
                              scene.time().realtime(), monkey->touches(), monkey->clicks(), monkey->sliderMoves(),
                              ResidentKiB());
                    nextReport += kMonkeyReportSeconds;
                }
            }
            scene.Tick();
            ++frames;
            for (const ScriptStep* s : afterFrame_) {
                if (!Output(s->kind == ScriptStep::Kind::Screenshot, s->file, gl.get())) return kExitRuntime;
            }
            afterFrame_.clear();

            const bool monkeyDone = opt_.monkeySeconds <= 0.0 || (monkey && scene.time().realtime() >= monkeyUntil);
            if (script && script->finished(scene.time().realtime(), frames) && monkeyDone) running = false;
            if (!script && opt_.monkeySeconds > 0.0 && monkeyDone) running = false;
            if (opt_.frames && frames >= *opt_.frames) running = false;
            if (opt_.seconds && scene.time().realtime() + 1e-9 >= *opt_.seconds) running = false;
            if (!windowed && !script && opt_.monkeySeconds <= 0.0 && !opt_.frames && !opt_.seconds &&
                frames >= kDefaultHeadlessFrames) {
                running = false;
            }
            if (!running) {
                if (!opt_.screenshotAtEnd.empty() && !Output(true, opt_.screenshotAtEnd, gl.get())) return kExitRuntime;
                if (!opt_.dumpAtEnd.empty() && !Output(false, opt_.dumpAtEnd, gl.get())) return kExitRuntime;
            }
            if (gl) gl->Swap();
            if (windowed) Pace(frameStart, scene.time().targetFrameRate());
        }
        return kExitOk;
    }

private:
    bool PollWindow() {
        SDL_Event e;
        const float h = static_cast<float>(Screen::height());
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: return false;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_ESCAPE) return false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        ui_->Push(UiInput::Kind::Down, Vec2(e.button.x, h - static_cast<float>(e.button.y)));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.state & SDL_BUTTON_LMASK) {
                        ui_->Push(UiInput::Kind::Move, Vec2(e.motion.x, h - static_cast<float>(e.motion.y)));
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        ui_->Push(UiInput::Kind::Up, Vec2(e.button.x, h - static_cast<float>(e.button.y)));
                    }
                    break;
                default: break;
            }
        }
        return true;
    }

    static void Pace(uint32_t frameStart, int targetFps) {
        if (targetFps <= 0) return;
        const uint32_t budget = 1000u / static_cast<uint32_t>(targetFps);
        const uint32_t spent = SDL_GetTicks() - frameStart;
        if (spent < budget) SDL_Delay(budget - spent);
    }

    bool Apply(const ScriptStep& s) {
        switch (s.kind) {
            case ScriptStep::Kind::TouchDown: ui_->Push(UiInput::Kind::Down, s.position); return true;
            case ScriptStep::Kind::TouchMove: ui_->Push(UiInput::Kind::Move, s.position); return true;
            case ScriptStep::Kind::TouchUp: ui_->Push(UiInput::Kind::Up, s.position); return true;
            case ScriptStep::Kind::TimeScale: scene_->time().SetTimeScale(s.value); return true;
            case ScriptStep::Kind::Click: {
                SceneObject* o = Target(s.object);
                if (!o) return false;
                PointerEventData e;
                e.pressed = o;
                bool any = false;
                for (const auto& c : o->components()) {
                    auto* h = dynamic_cast<PointerHandler*>(c.get());
                    if (!h) continue;
                    any = true;
                    if (c->isShown()) Guarded(c.get(), "scripted click", [&] { h->OnPointerClick(e); });
                }
                if (!any) return Fail("object '" + s.object + "' takes no clicks");
                return true;
            }
            case ScriptStep::Kind::Slider: {
                SceneObject* o = Target(s.object);
                if (!o) return false;
                for (const auto& c : o->components()) {
                    if (auto* v = dynamic_cast<ValueControl*>(c.get())) {
                        Guarded(c.get(), "scripted slider", [&] { v->SetValueFromInput(s.value); });
                        return true;
                    }
                }
                return Fail("object '" + s.object + "' has no slider");
            }
            case ScriptStep::Kind::Place: {
                // A jump cut: the object stands there, turned to the yaw, from this frame on.
                SceneObject* o = Target(s.object);
                if (!o) return false;
                o->transform().SetPosition(s.place);
                o->transform().SetEulerAngles(Vec3(0.f, s.value, 0.f));
                return true;
            }
            case ScriptStep::Kind::Call: {
                SceneObject* o = Target(s.object);
                if (!o) return false;
                for (const auto& c : o->components()) {
                    if (!s.component.empty() && c->typeName() != s.component) continue;
                    const Operation* op = c->type().FindOperation(s.operation);
                    if (!op) continue;
                    const OpArg arg = ToArg(s.arg);
                    Guarded(c.get(), s.operation.c_str(), [&] { op->call(*c, arg); });
                    return true;
                }
                return Fail("object '" + s.object + "' has no " +
                            (s.component.empty() ? std::string("component") : s.component) +
                            " with an operation '" + s.operation + "'");
            }
            default: return true;
        }
    }

    SceneObject* Target(const std::string& name) {
        SceneObject* o = FindTarget(*scene_, name);
        if (!o) Fail("no active object named '" + name + "'");
        return o;
    }

    bool Fail(const std::string& why) {
        std::fprintf(stderr, "snapquest: %s: at %.3f s: %s\n", opt_.scriptPath.c_str(), scene_->time().realtime(),
                     why.c_str());
        return false;
    }

    bool Output(bool screenshot, const std::string& file, GlContext* gl) {
        const fs::path path = fs::path(opt_.outDir) / file;
        try {
            if (screenshot) {
                if (!gl) throw std::runtime_error("no rendering");
                const auto fb = gl->DrawableSizePx();
                SaveScreenshot(path.string(), glm::ivec4(0, 0, fb.x, fb.y));
            } else {
                std::ofstream out(path);
                out << DumpState(*scene_).dump(1);
                if (!out) throw std::runtime_error("can't write the file");
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "snapquest: can't write %s: %s\n", path.string().c_str(), e.what());
            return false;
        }
        if (!opt_.quiet) std::printf("snapquest: wrote %s\n", path.string().c_str());
        return true;
    }

    const AppOptions& opt_;
    App& app_;
    Scene* scene_ = nullptr;
    UiInput* ui_ = nullptr;
    std::vector<const ScriptStep*> afterFrame_;
};

}  // namespace

int App::Run(const AppOptions& options) {
    Runner r(options, *this);
    return r.Run();
}

}  // namespace sq
