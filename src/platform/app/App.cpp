#include "platform/app/App.h"

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/app/ContentRuntime.h"
#include "platform/app/InputMonkey.h"
#include "platform/app/InputScript.h"
#include "platform/app/StateDump.h"
#include "platform/app/StopRequest.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/ContentReader.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/FileShare.h"
#include "platform/core/Haptics.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/GlContext.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/ValueControl.h"

#ifdef __EMSCRIPTEN__
// Hands a file to the page (web/loader.js: the share sheet or a download); the bytes are copied.
EM_JS(void, snapquest_share_file, (const char* name, const char* mime, const uint8_t* bytes, int size), {
    if (!Module.shareFile) return;
    Module.shareFile(UTF8ToString(name), UTF8ToString(mime), HEAPU8.slice(bytes, bytes + size));
});
#endif

namespace sq {
namespace {

namespace fs = std::filesystem;

// Frames a headless run without a script or limit plays (two seconds at 60 Hz).
constexpr long long kDefaultHeadlessFrames = 120;
// Also seeds random play in a windowed run that got no --seed.
constexpr uint64_t kHeadlessSeed = 1;

// SDL allocates the base path, so it is copied into `dir` before being freed. When SDL can't tell
// the path, the working directory stands in.
fs::path ExecutableDir() {
    char* base = SDL_GetBasePath();
    fs::path dir = base ? fs::path(base) : fs::current_path();
    SDL_free(base);
    return dir;
}

// A given folder is returned as it is. Otherwise the folder beside the executable wins over the
// one in the working directory; if neither exists, the first is returned anyway, so the caller has
// a path to open and to name in its error.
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

#ifdef __EMSCRIPTEN__
// A file name without folders, so output stays in --out.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}
#endif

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

// The run's clock in ticks of ClockHz() a second. The browser's is the page's performance.now()
// itself: SDL's counter reaches it through clock_gettime's glue, and a frame reads the clock twice.
#ifdef __EMSCRIPTEN__
Uint64 ClockTicks() { return static_cast<Uint64>(emscripten_get_now() * 1000.0); }
double ClockHz() { return 1e6; }
#else
Uint64 ClockTicks() { return SDL_GetPerformanceCounter(); }
double ClockHz() { return static_cast<double>(SDL_GetPerformanceFrequency()); }
#endif

#ifndef __EMSCRIPTEN__
// Sleeps out the rest of a desktop frame at the target frame rate (the browser paces its own).
void Pace(uint32_t frameStart, int targetFps) {
    if (targetFps <= 0) return;
    const uint32_t budget = 1000u / static_cast<uint32_t>(targetFps);
    const uint32_t spent = SDL_GetTicks() - frameStart;
    if (spent < budget) SDL_Delay(budget - spent);
}
#endif

// Everything one run of the game owns. The frame loop is a start step and a one-frame step with
// all their state here, because in the browser each frame is a separate call from the page: a
// local of a function that has returned is gone by the next frame.
class Runner {
public:
    Runner(AppOptions o, std::function<void(Scene&)> beforeLoad, std::function<void(Scene&)> afterLoad)
        : opt_(std::move(o)), beforeLoad_(std::move(beforeLoad)), afterLoad_(std::move(afterLoad)),
          startedAt_(ClockTicks()) {}

    ~Runner() {
#ifndef __EMSCRIPTEN__
        StopRequest::Uninstall();
#endif
        Haptics::SetBackend({});
        FileShare::SetBackend({});
        if (haptic_) SDL_HapticClose(haptic_);
        // The scene goes before the content runtime closes the audio, and both before the window.
        scene_.reset();
        content_.reset();
        gl_.reset();
    }

    /// Loads everything; the exit code when that fails.
    std::optional<int> Start() {
        Log::SetEcho(!opt_.quiet);
        Screen::SetSize(opt_.width, opt_.height);
        for (auto step : {&Runner::LoadScript, &Runner::MakeOutputFolder, &Runner::OpenAssets, &Runner::OpenGl,
                          &Runner::LoadScene}) {
            if (const std::optional<int> failed = (this->*step)()) return failed;
        }
#ifndef __EMSCRIPTEN__
        // Ctrl+C or a SIGTERM ends the run like its end: what was asked for at the end is written.
        StopRequest::Reset();
        StopRequest::Install();
#endif
        return std::nullopt;
    }

    /// Plays one frame; the exit code once the run is over.
    std::optional<int> Step() {
        const Uint64 stepStart = ClockTicks();
        if (frames_ == 0) firstFrameAt_ = stepStart;
        // The real time since the last frame began, from this frame's one reading of the clock
        // (the scene's own clock times the first frame; a fixed step needs no time at all).
        std::optional<double> realStep;
        if (opt_.fixedStep) {
            realStep = *opt_.fixedStep;
        } else if (frames_ > 0) {
            realStep = static_cast<double>(stepStart - lastStepStart_) / ClockHz();
        }
        lastStepStart_ = stepStart;
        Scene& scene = *scene_;
        bool running = true;
        if (windowed_) running = PollWindow();
        if (script_ && !ApplyDueSteps()) return kExitBadScript;
        const bool scriptDone = !script_ || script_->finished(scene.time().realtime(), frames_);
        if (opt_.monkeySeconds > 0.0 && scriptDone) StepMonkey(scene);
        scene.Tick(realStep);
        ++frames_;
        // Dumps and screenshots are the run's instruments, not the game's work: left out of its cost.
        workTicks_ += ClockTicks() - stepStart;
        if (!WriteAskedOutputs()) return kExitRuntime;
        running = running && !RunIsOver();
        if (!running) {
            if (!opt_.screenshotAtEnd.empty() && !Output(true, opt_.screenshotAtEnd)) return kExitRuntime;
            if (!opt_.dumpAtEnd.empty() && !Output(false, opt_.dumpAtEnd)) return kExitRuntime;
        }
        if (gl_) gl_->Swap();
        if (frames_ == 1) firstFrameDoneAt_ = ClockTicks();
        if (!running) {
            ReportFrameCost();
            return kExitOk;
        }
        return std::nullopt;
    }

    /// Asks for a screenshot or a state dump after the next frame (the page's test hooks).
    void RequestOutput(bool screenshot, std::string file) { requested_.push_back({screenshot, std::move(file)}); }

    /// Whether the desktop loop should keep to the frame rate itself (the browser paces frames).
    bool windowed() const { return windowed_; }
    int targetFrameRate() const { return scene_->time().targetFrameRate(); }

private:
    // --- Start steps: each returns the exit code when it fails ---

    std::optional<int> LoadScript() {
        if (opt_.scriptPath.empty()) return std::nullopt;
        try {
            script_ = InputScript::Load(opt_.scriptPath);
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "snapquest: %s\n", e.what());
            return kExitBadScript;
        }
        if (opt_.render) return std::nullopt;
        for (const ScriptStep& s : script_->steps()) {
            if (s.kind == ScriptStep::Kind::Screenshot) {
                std::fprintf(stderr, "snapquest: %s: screenshots need rendering; drop --no-render\n",
                             opt_.scriptPath.c_str());
                return kExitBadScript;
            }
        }
        return std::nullopt;
    }

    std::optional<int> MakeOutputFolder() {
        if (!opt_.render && !opt_.screenshotAtEnd.empty()) {
            std::fprintf(stderr, "snapquest: --screenshot needs rendering; drop --no-render\n");
            return kExitBadArguments;
        }
        std::error_code ec;
        fs::create_directories(opt_.outDir, ec);
        if (!fs::is_directory(opt_.outDir, ec)) {
            std::fprintf(stderr, "snapquest: can't create the output folder %s\n", opt_.outDir.c_str());
            return kExitBadArguments;
        }
        return std::nullopt;
    }

    std::optional<int> OpenAssets() {
        try {
            assets_ = std::make_unique<AssetRoot>(FindAssets(opt_.assetsDir));
        } catch (const AssetError& e) {
            std::fprintf(stderr, "snapquest: %s\n", e.what());
            return kExitBadContent;
        }
        return std::nullopt;
    }

    std::optional<int> OpenGl() {
        if (opt_.render) {
            try {
                GlContextSettings gs;
                gs.widthPx = opt_.width;
                gs.heightPx = opt_.height;
                gs.headless = opt_.headless;
                gs.resizable = !opt_.headless;
                gl_ = std::make_unique<GlContext>(gs);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "snapquest: can't open the %s: %s\n",
                             opt_.headless ? "offscreen GL context" : "game window", e.what());
                if (!opt_.headless) std::fprintf(stderr, "Without a display, try --headless.\n");
                return kExitRuntime;
            }
            // Screen sizes are framebuffer pixels: on a high-DPI screen (a phone's page at pixel
            // ratio 3) the drawable is larger than the window's units.
            FollowDrawableSize();
        }
        windowed_ = gl_ && !opt_.headless;
        if (windowed_) {
            InstallHaptics();
            InstallFileShare();
        }
        return std::nullopt;
    }

    // The scene loads as a whole or not at all (mesh colliders' meshes included).
    std::optional<int> LoadScene() {
        if (opt_.seed) Random::Seed(*opt_.seed);
        // Headless runs mix on SDL's dummy driver: sounds are timed but unheard.
        // A run with rendering off loads nothing only drawing uses.
        content_ = std::make_unique<ContentRuntime>(*assets_, opt_.headless, gl_ != nullptr);
        scene_ = std::make_unique<Scene>();
        Scene& scene = *scene_;
        if (opt_.fixedStep) scene.time().SetFixedStep(*opt_.fixedStep);
        ui_ = &ContentRuntime::AddSystems(scene, gl_.get());
        if (beforeLoad_) beforeLoad_(scene);
        try {
            SceneLoader loader(*assets_);
            loader.Load(scene, opt_.scenePath);
        } catch (const SceneLoadError& e) {
            std::fprintf(stderr, "snapquest: can't load the scene: %s\n", e.what());
            return kExitBadContent;
        }
        if (afterLoad_) afterLoad_(scene);
        return std::nullopt;
    }

    // --- Frame steps ---

    // A step at time t belongs to the frame that ends at or after t (with a fixed step that end is
    // known now); input goes in before the frame, outputs after it. False when a step fails.
    bool ApplyDueSteps() {
        const double frameEnd = scene_->time().realtime() + scene_->time().fixedStep().value_or(0.0);
        for (const ScriptStep* s : script_->TakeDue(frameEnd, frames_ + 1)) {
            if (s->kind == ScriptStep::Kind::Screenshot || s->kind == ScriptStep::Kind::Dump) {
                afterFrame_.push_back(s);
                continue;
            }
            if (!Apply(*s)) return false;
        }
        return true;
    }

    // The script's outputs of this frame and the page's requests; false when one can't be written.
    bool WriteAskedOutputs() {
        for (const ScriptStep* s : afterFrame_) {
            if (!Output(s->kind == ScriptStep::Kind::Screenshot, s->file)) return false;
        }
        afterFrame_.clear();
        for (const auto& [screenshot, file] : requested_) {
            if (!Output(screenshot, file)) return false;
        }
        requested_.clear();
        return true;
    }

    // The script and the random play are done, a limit is reached, or a stop was asked for.
    bool RunIsOver() const {
        const double now = scene_->time().realtime();
        const bool monkeyDone = opt_.monkeySeconds <= 0.0 || (monkey_ && now >= monkeyUntil_);
        if (script_ && script_->finished(now, frames_) && monkeyDone) return true;
        if (!script_ && opt_.monkeySeconds > 0.0 && monkeyDone) return true;
        if (opt_.frames && frames_ >= *opt_.frames) return true;
        if (opt_.seconds && now + 1e-9 >= *opt_.seconds) return true;
#ifndef __EMSCRIPTEN__
        if (StopRequest::Requested()) return true;
#endif
        return !windowed_ && !script_ && opt_.monkeySeconds <= 0.0 && !opt_.frames && !opt_.seconds &&
               frames_ >= kDefaultHeadlessFrames;
    }

    // A phone's page vibrates through the browser; a desktop through the first rumble device
    // SDL finds (a game pad), if there is one. Headless runs only count the pulses.
    void InstallHaptics() {
#ifdef __EMSCRIPTEN__
        Haptics::SetBackend([](int ms) {
            const std::string call = "if (Module.vibrate) Module.vibrate(" + std::to_string(ms) + ")";
            emscripten_run_script(call.c_str());
        });
#else
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) return;
        haptic_ = SDL_HapticOpen(0);
        if (haptic_ && SDL_HapticRumbleInit(haptic_) == 0) {
            SDL_Haptic* device = haptic_;
            Haptics::SetBackend([device](int ms) { SDL_HapticRumblePlay(device, kRumbleStrength, static_cast<Uint32>(ms)); });
        }
#endif
    }

    // A page hands files the player keeps (album photos) to the browser: the phone's share sheet
    // or a download (the page's Module.shareFile). A desktop saves photos through --photos.
    void InstallFileShare() {
#ifdef __EMSCRIPTEN__
        FileShare::SetBackend([](const std::string& name, const std::string& mime, const std::vector<uint8_t>& bytes) {
            snapquest_share_file(name.c_str(), mime.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        });
#endif
    }

    // What a frame cost this run: the game's own work (input, logic, drawing calls; not the wait
    // for the display, nor the dumps and screenshots asked for) and the frames a second it kept.
    void ReportFrameCost() const {
        if (opt_.quiet || frames_ <= 0) return;
        const double hz = ClockHz();
        const double wall = static_cast<double>(ClockTicks() - firstFrameAt_) / hz;
        std::printf("snapquest: %lld frames, the game's work %.3f ms a frame, %.1f frames a second, "
                    "first frame at %.1f ms\n",
                    frames_, 1000.0 * static_cast<double>(workTicks_) / hz / static_cast<double>(frames_),
                    wall > 0.0 ? static_cast<double>(frames_) / wall : 0.0,
                    1000.0 * static_cast<double>(firstFrameDoneAt_ - startedAt_) / hz);
        std::fflush(stdout);
    }

    void StepMonkey(Scene& scene) {
        const double now = scene.time().realtime();
        if (!monkey_) {
            monkey_.emplace(opt_.seed.value_or(kHeadlessSeed), Vec2(Screen::width(), Screen::height()));
            monkeyUntil_ = now + opt_.monkeySeconds;
            nextReport_ = now;
            Log::Info("random play for {:.0f} s", opt_.monkeySeconds);
        }
        if (now < monkeyUntil_) monkey_->Step(scene, *ui_);
        if (now >= nextReport_) {
            // Soak runs read these lines to see that memory stays flat.
            Log::Info("random play: {:.0f} s, {} touches, {} clicks, {} slider values, resident {} KiB", now,
                      monkey_->touches(), monkey_->clicks(), monkey_->sliderMoves(), ResidentKiB());
            nextReport_ += kMonkeyReportSeconds;
        }
    }

    // The screen is the framebuffer, in pixels; a resized window or a turned phone changes it,
    // and whatever fits itself to the screen follows.
    void FollowDrawableSize() {
        const glm::ivec2 fb = gl_->DrawableSizePx();
        const glm::ivec2 win = gl_->WindowSize();
        if (fb.x > 0 && fb.y > 0) Screen::SetSize(fb.x, fb.y);
        pixelsPerUnit_ = win.x > 0 && win.y > 0 && fb.x > 0 && fb.y > 0
                             ? Vec2(static_cast<float>(fb.x) / static_cast<float>(win.x),
                                    static_cast<float>(fb.y) / static_cast<float>(win.y))
                             : Vec2(1.f);
    }

    // Window units (top-left origin) to screen pixels (bottom-left origin).
    Vec2 FromWindow(int x, int y) const {
        return Vec2(static_cast<float>(x) * pixelsPerUnit_.x,
                    static_cast<float>(Screen::height()) - static_cast<float>(y) * pixelsPerUnit_.y);
    }

    // A touch's normalised place (0..1 from the top-left) to screen pixels.
    static Vec2 FromTouch(float x, float y) {
        return Vec2(x * static_cast<float>(Screen::width()), (1.f - y) * static_cast<float>(Screen::height()));
    }

    // Touches come as finger events; the mouse events SDL makes from them are dropped, so one
    // touch is one pointer. Only the first finger counts while it is down (single touch).
    bool PollWindow() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: return false;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_ESCAPE) return false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                        FollowDrawableSize();
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                        ui_->Push(UiInput::Kind::Down, FromWindow(e.button.x, e.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK)) {
                        ui_->Push(UiInput::Kind::Move, FromWindow(e.motion.x, e.motion.y));
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                        ui_->Push(UiInput::Kind::Up, FromWindow(e.button.x, e.button.y));
                    }
                    break;
                case SDL_FINGERDOWN:
                    if (!finger_) {
                        finger_ = e.tfinger.fingerId;
                        ui_->Push(UiInput::Kind::Down, FromTouch(e.tfinger.x, e.tfinger.y), kTouchPointer);
                    }
                    break;
                case SDL_FINGERMOTION:
                    if (finger_ && *finger_ == e.tfinger.fingerId) {
                        ui_->Push(UiInput::Kind::Move, FromTouch(e.tfinger.x, e.tfinger.y), kTouchPointer);
                    }
                    break;
                case SDL_FINGERUP:
                    if (finger_ && *finger_ == e.tfinger.fingerId) {
                        ui_->Push(UiInput::Kind::Up, FromTouch(e.tfinger.x, e.tfinger.y), kTouchPointer);
                        finger_.reset();
                    }
                    break;
                default: break;
            }
        }
        return true;
    }

    // One input step of the script; false (with the reason printed) when it names what isn't there.
    bool Apply(const ScriptStep& s) {
        switch (s.kind) {
            case ScriptStep::Kind::TouchDown: ui_->Push(UiInput::Kind::Down, s.position); return true;
            case ScriptStep::Kind::TouchMove: ui_->Push(UiInput::Kind::Move, s.position); return true;
            case ScriptStep::Kind::TouchUp: ui_->Push(UiInput::Kind::Up, s.position); return true;
            case ScriptStep::Kind::TimeScale: scene_->time().SetTimeScale(s.value); return true;
            case ScriptStep::Kind::Click: return Click(s);
            case ScriptStep::Kind::Slider: return Slide(s);
            case ScriptStep::Kind::Place: return Place(s);
            case ScriptStep::Kind::Call: return Call(s);
            default: return true;
        }
    }

    bool Click(const ScriptStep& s) {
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

    bool Slide(const ScriptStep& s) {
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

    // A jump cut: the object stands there, turned to the yaw, from this frame on.
    bool Place(const ScriptStep& s) {
        SceneObject* o = Target(s.object);
        if (!o) return false;
        o->transform().SetPosition(s.place);
        o->transform().SetEulerAngles(Vec3(0.f, s.value, 0.f));
        return true;
    }

    bool Call(const ScriptStep& s) {
        SceneObject* o = Target(s.object);
        if (!o) return false;
        for (const auto& c : o->components()) {
            if (!s.component.empty() && c->typeName() != s.component) continue;
            const Operation* op = c->type().FindOperation(s.operation);
            if (!op) continue;
            // Read as the script parser checked it: the one conversion of call arguments.
            const OpArg arg = ContentReader(opt_.scriptPath).Argument(s.arg, "call.arg");
            Guarded(c.get(), s.operation.c_str(), [&] { op->call(*c, arg); });
            return true;
        }
        return Fail("object '" + s.object + "' has no " + (s.component.empty() ? std::string("component") : s.component) +
                    " with an operation '" + s.operation + "'");
    }

    // Prints the error itself, so callers need only return false on null.
    SceneObject* Target(const std::string& name) {
        SceneObject* o = FindTarget(*scene_, name);
        if (!o) Fail("no active object named '" + name + "'");
        return o;
    }

    // Always returns false, so that Apply can report and give up in one statement. The time shown
    // is the scene's realtime, the same clock the steps are matched against.
    bool Fail(const std::string& why) {
        std::fprintf(stderr, "snapquest: %s: at %.3f s: %s\n", opt_.scriptPath.c_str(), scene_->time().realtime(),
                     why.c_str());
        return false;
    }

    bool Output(bool screenshot, const std::string& file) {
        const fs::path path = fs::path(opt_.outDir) / file;
        try {
            if (screenshot) {
                if (!gl_) throw std::runtime_error("no rendering");
                const auto fb = gl_->DrawableSizePx();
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

    // The pointer id of touches (the mouse and scripts use 0).
    static constexpr int kTouchPointer = 1;
#ifndef __EMSCRIPTEN__
    // Half strength: a tick in the hand, not a shake of the pad.
    static constexpr float kRumbleStrength = 0.5f;
#endif

    AppOptions opt_;
    std::function<void(Scene&)> beforeLoad_, afterLoad_;
    std::unique_ptr<AssetRoot> assets_;
    std::unique_ptr<GlContext> gl_;
    std::unique_ptr<ContentRuntime> content_;
    std::unique_ptr<Scene> scene_;
    UiInput* ui_ = nullptr;
    std::optional<InputScript> script_;
    std::optional<InputMonkey> monkey_;
    double monkeyUntil_ = 0.0, nextReport_ = 0.0;
    long long frames_ = 0;
    Uint64 startedAt_ = 0;  // the run's start, before anything loads
    Uint64 firstFrameAt_ = 0, firstFrameDoneAt_ = 0, workTicks_ = 0;
    Uint64 lastStepStart_ = 0;  // the clock when the previous frame began
    bool windowed_ = false;
    Vec2 pixelsPerUnit_{1.f};
    std::optional<SDL_FingerID> finger_;
    SDL_Haptic* haptic_ = nullptr;
    std::vector<const ScriptStep*> afterFrame_;
    std::vector<std::pair<bool, std::string>> requested_;
};

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {

// The run in progress, for the page's hooks below.
Runner* g_browserRun = nullptr;

// The page calls this once per animation frame; the runner lives on the heap until the run ends.
void BrowserFrame(void* arg) {
    auto* runner = static_cast<Runner*>(arg);
    static bool first = true;
    const std::optional<int> code = runner->Step();
    if (first) {
        // The page's time to the first frame (its tests report it).
        first = false;
        emscripten_run_script("window.snapquestFirstFrame = performance.now()");
        // A headless run plays as fast as it can, as on the desktop, not at the display's rate.
        if (!runner->windowed()) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    }
    if (!code) return;
    emscripten_cancel_main_loop();
    g_browserRun = nullptr;
    delete runner;
    // The page (and its tests) learn the end of the run and its code from this line.
    std::printf("snapquest: run ended with exit code %d\n", *code);
    std::fflush(stdout);
    const std::string tell = "if (Module.onGameExit) Module.onGameExit(" + std::to_string(*code) + ")";
    emscripten_run_script(tell.c_str());
}

}  // namespace

// The page's hooks: a state dump or screenshot (a plain file name in --out) after the next frame.
// Browser tests use them to read the game between real touches.
extern "C" EMSCRIPTEN_KEEPALIVE int snapquest_dump(const char* file) {
    if (!g_browserRun || !file || !IsPlainFileName(file)) return 0;
    g_browserRun->RequestOutput(false, file);
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE int snapquest_screenshot(const char* file) {
    if (!g_browserRun || !file || !IsPlainFileName(file)) return 0;
    g_browserRun->RequestOutput(true, file);
    return 1;
}
#endif

int App::Run(const AppOptions& options) {
    auto runner = std::make_unique<Runner>(options, beforeLoad, afterLoad);
    if (const std::optional<int> failed = runner->Start()) return *failed;
#ifdef __EMSCRIPTEN__
    // Hand every frame back to the browser: this call does not return into a live stack again.
    g_browserRun = runner.get();
    emscripten_set_main_loop_arg(BrowserFrame, runner.release(), 0, 1);
    return kExitOk;
#else
    for (;;) {
        const uint32_t frameStart = SDL_GetTicks();
        if (const std::optional<int> code = runner->Step()) return *code;
        if (runner->windowed()) Pace(frameStart, runner->targetFrameRate());
    }
#endif
}

}  // namespace sq
