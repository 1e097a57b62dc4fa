#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/app/App.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/UiWidgetTypes.h"
#include "support/TempDir.h"

namespace sq {
namespace {

// Walks +x at one unit per game second; counts clicks; has an operation with an argument.
class Strider : public Component, public PointerHandler {
public:
    static constexpr const char* kTypeName = "AppTestStrider";
    static void Describe(TypeBuilder<Strider>& t) {
        t.Field("clicks", &Strider::clicks)
            .Field("boost", &Strider::boost)
            .Field("pressed", &Strider::pressed)
            .Operation("Boost", &Strider::Boost)
            .Operation("Press", &Strider::Press)
            .Operation("Shout", &Strider::Shout);
    }
    // Logs bytes that are not UTF-8 (a Latin-1 "é", a stray byte), as a name from outside might.
    void Shout() { Log::Info("caf\xE9 \xFF"); }
    void OnUpdate() override { transform().Translate(Vec3(scene().time().deltaTime() * boost, 0, 0)); }
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
    void Boost(float by) { boost = by; }
    void Press() { ++pressed; }
    int32_t clicks = 0;
    int32_t pressed = 0;
    float boost = 1.f;
};

class AppRunTest : public ::testing::Test {
protected:
    // The component type is registered and the default scene is written before a test body can
    // call Run, which needs both.
    AppRunTest() {
        TypeRegistry::Ensure<Strider>();
        dir_.Write("assets/scenes/s.json",
                   R"({"objects": [ {"name": "Walker", "components": [ {"type": "AppTestStrider"} ]} ]})");
        options_.headless = true;
        options_.render = false;
        // A fixed step ties frame numbers to times, so frame 20 ends at 2.0 s however fast the
        // machine is.
        options_.fixedStep = 0.1;
        options_.assetsDir = (dir_.Path() / "assets").string();
        // The path is relative to assetsDir, so it names the file written above.
        options_.scenePath = "scenes/s.json";
        options_.outDir = (dir_.Path() / "out").string();
        options_.quiet = true;
    }
    // Each call overwrites the same script file, so a script has to be run before the next one is
    // written.
    std::string Script(const std::string& text) { return dir_.Write("script.json", text).string(); }
    // Call this after Run. If the dump wasn't written, the stream is empty and parse throws, which
    // fails the test.
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(dir_.Path() / "out" / name);
        return nlohmann::json::parse(in);
    }
    // The result points into the given dump, so the dump has to outlive it; a path that isn't
    // found gives nullptr.
    static const nlohmann::json* Object(const nlohmann::json& dump, const std::string& path) {
        for (const auto& o : dump["objects"]) {
            if (o["path"] == path) return &o;
        }
        return nullptr;
    }

    test::TempDir dir_;
    AppOptions options_;
    App app_;
};

TEST_F(AppRunTest, ScriptDrivesTheGameAndDumpsTheState) {
    options_.scriptPath = Script(R"({ "steps": [
        {"at": 0.5, "click": "Walker"},
        {"at": 1.0, "call": {"object": "Walker", "operation": "Boost", "arg": 3}},
        {"at": 1.0, "timeScale": 0.5},
        {"at": 2.0, "dump": "state.json"} ] })");
    // A failed run stops the test here, as there may be no dump to read.
    ASSERT_EQ(app_.Run(options_), kExitOk);
    const nlohmann::json d = Dump("state.json");
    EXPECT_EQ(d["frame"], 20);
    const nlohmann::json* w = Object(d, "/Walker");
    ASSERT_NE(w, nullptr);
    // Index 0 works because the scene gives Walker just one component.
    const auto& fields = (*w)["components"][0]["fields"];
    EXPECT_EQ(fields["clicks"], 1);
    EXPECT_EQ(fields["boost"], 3.0);
    // A step at t goes into the frame that ends at t: frames 1..9 at 1 unit/s of game time
    // (0.1 s each), frames 10..20 at 3 units/s with the time scale at 0.5 (0.05 s each).
    EXPECT_NEAR((*w)["position"][0].get<double>(), 0.9 + 11 * 0.15, 1e-4);
}

TEST_F(AppRunTest, BadInputGivesAClearExitCode) {
    // The script is well formed; it fails because the scene has no object of that name.
    options_.scriptPath = Script(R"({ "steps": [ {"at": 0.1, "click": "Nobody"} ] })");
    EXPECT_EQ(app_.Run(options_), kExitBadScript);

    options_.scriptPath = Script(R"({ "steps": [ {"at": 0.1, "call": {"object": "Walker", "operation": "Fly"}} ] })");
    EXPECT_EQ(app_.Run(options_), kExitBadScript);

    options_.scriptPath = Script(R"({ "steps": [ {"at": 0.1, "screenshot": "x.png"} ] })");
    EXPECT_EQ(app_.Run(options_), kExitBadScript);  // no rendering: no screenshots

    // With the script cleared, the exit code can come only from the scene, and the frame count
    // keeps the run short should the scene be accepted.
    options_.scriptPath.clear();
    options_.frames = 2;
    options_.scenePath = "scenes/missing.json";
    EXPECT_EQ(app_.Run(options_), kExitBadContent);

    // This scene file exists and parses, but it names a model that isn't there, which has to end
    // in the same code as a missing scene.
    dir_.Write("assets/scenes/broken.json", R"({"objects": [ {"name": "A", "model": "models/none.gltf"} ]})");
    options_.scenePath = "scenes/broken.json";
    EXPECT_EQ(app_.Run(options_), kExitBadContent);
}

// Damaged content of every kind ends the load with exit 4: never a signal, never a half-loaded
// game playing on.
TEST_F(AppRunTest, DamagedContentEndsTheLoadWithExitFour) {
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 50000; ++i) deep += std::string(i ? R"(, "children": [)" : "") + R"({"name": "N")";
    deep += "}";
    for (int i = 1; i < 50000; ++i) deep += "]}";
    deep += "]}";
    const struct {
        const char* what;
        std::string scene;
    } cases[] = {
        {"a number too large for a double", R"({"objects": [ {"name": "A", "position": [0, 1e400, 0]} ]})"},
        {"a player at 1e39", R"({"objects": [ {"name": "Player", "position": [0, 1e39, 0]} ]})"},
        {"50,000 levels of children", deep},
        {"a controller file with 1e400",
         R"({"objects": [ {"name": "A", "components": [ {"type": "Animator", "fields": {"controller": "anim/huge.anim.json"}} ]} ]})"},
        {"an empty sound",
         R"({"objects": [ {"name": "A", "components": [ {"type": "AudioSource", "fields": {"clip": "sounds/empty.ogg"}} ]} ]})"},
        {"a mesh collider whose model is not there",
         R"({"objects": [ {"name": "A", "components": [ {"type": "MeshCollider", "fields": {"mesh": "models/gone.glb#Ground"}} ]} ]})"},
        {"a mesh collider on an inactive object",
         R"({"objects": [ {"name": "A", "active": false, "components": [ {"type": "MeshCollider", "fields": {"mesh": "models/gone.glb#Ground"}} ]} ]})"},
    };
    TypeRegistry::Ensure<Animator>();
    TypeRegistry::Ensure<AudioSource>();
    TypeRegistry::Ensure<MeshCollider>();
    dir_.Write("assets/anim/huge.anim.json", R"({"states": [{"name": "A", "clip": "Idle", "speed": 1e400}]})");
    dir_.Write("assets/sounds/empty.ogg", "");
    options_.frames = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir_.Write("assets/scenes/bad.json", c.scene);
        options_.scenePath = "scenes/bad.json";
        testing::internal::CaptureStderr();
        const int code = app_.Run(options_);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, kExitBadContent) << said;
        EXPECT_NE(said.find("scenes/bad.json"), std::string::npos) << said;
    }
}

// Script times follow the clock: a fixed step beyond the longest step is cut to it, and a step
// "at 1.0" then still runs when the clock shows 1.0 s.
TEST_F(AppRunTest, ScriptTimeFollowsTheClockWhateverTheFixedStep) {
    options_.fixedStep = 1.0;
    options_.scriptPath = Script(R"({ "steps": [ {"at": 1.0, "dump": "at-one.json"} ] })");
    ASSERT_EQ(app_.Run(options_), kExitOk);
    const nlohmann::json d = Dump("at-one.json");
    EXPECT_NEAR(d["realtime"].get<double>(), 1.0, 1e-9);
    EXPECT_EQ(d["frame"], 4);
}

// The largest time scale a script may ask for plays a bounded number of physics steps a frame.
TEST_F(AppRunTest, TheLargestTimeScaleStillEnds) {
    options_.scriptPath = Script(R"({ "steps": [ {"at": 0.0, "timeScale": 100}, {"at": 1.0, "dump": "fast.json"} ] })");
    ASSERT_EQ(app_.Run(options_), kExitOk);
    const nlohmann::json d = Dump("fast.json");
    EXPECT_NEAR(d["time"].get<double>(), 100.0, 1e-3);
}

// A log line with bytes that are not UTF-8 still gives a dump that is valid JSON.
TEST_F(AppRunTest, TheDumpIsValidJsonWhateverWasLogged) {
    options_.scriptPath = Script(R"({ "steps": [ {"at": 0.1, "call": {"object": "Walker", "operation": "Shout"}},
                                                 {"at": 0.2, "dump": "log.json"} ] })");
    ASSERT_EQ(app_.Run(options_), kExitOk);
    std::ifstream in(dir_.Path() / "out" / "log.json");
    const nlohmann::json d = nlohmann::json::parse(in);
    bool found = false;
    for (const auto& line : d["log"]) found = found || line["message"] == "caf\xEF\xBF\xBD \xEF\xBF\xBD";
    EXPECT_TRUE(found) << d["log"].dump();
}

// Soak runs: seeded random play after the script, the same every run, on what the screen shows.
TEST_F(AppRunTest, RandomPlayIsSeededAndPressesShownButtons) {
    // Both buttons are anchored from 0 to 1 and so fill the canvas, which lets a press almost
    // anywhere reach the shown one. Hidden differs in being inactive, and its operation changes
    // another field, so the dump tells which button was hit.
    dir_.Write("assets/scenes/ui.json", R"({"objects": [
        {"name": "Walker", "id": "walker", "components": [ {"type": "AppTestStrider"} ]},
        {"name": "Canvas", "components": [
            {"type": "WidgetRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
            {"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}, {"type": "GraphicRaycaster"} ],
         "children": [
            {"name": "Press", "components": [
                {"type": "WidgetRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                {"type": "Image", "fields": {"raycastTarget": true}},
                {"type": "Button", "fields": {"onClick": [
                    {"target": "walker", "component": "AppTestStrider", "operation": "Press"} ]}} ]},
            {"name": "Hidden", "active": false, "components": [
                {"type": "WidgetRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                {"type": "Button", "fields": {"onClick": [
                    {"target": "walker", "component": "AppTestStrider", "operation": "Boost"} ]}} ]} ]} ]})");
    // The fixture registers only the test component, so the widget types this scene names are
    // added before Run loads it.
    RegisterUiTypes();
    RegisterUiWidgetTypes();
    options_.scenePath = "scenes/ui.json";
    options_.monkeySeconds = 120.0;
    options_.seed = 7;
    // Only the dump name changes between calls, so both runs get the same scene, seed and
    // duration.
    auto play = [&](const char* dump) {
        options_.dumpAtEnd = dump;
        EXPECT_EQ(app_.Run(options_), kExitOk);
        return Dump(dump);
    };
    // One App runs twice, so equal counts also require that nothing from the first run carries
    // over into the second.
    const nlohmann::json a = play("a.json"), b = play("b.json");
    // The tolerance is just over one 0.1 s step, which lets the run end one frame early or late.
    EXPECT_NEAR(a["realtime"].get<double>(), 120.0, 0.11) << "runs for the random-play time, then stops";
    const auto& fieldsA = (*Object(a, "/Walker"))["components"][0]["fields"];
    const auto& fieldsB = (*Object(b, "/Walker"))["components"][0]["fields"];
    EXPECT_GT(fieldsA["pressed"].get<int>(), 0) << "the shown button was pressed";
    EXPECT_EQ(fieldsA["boost"], 1.0) << "the hidden button never was";
    EXPECT_EQ(fieldsA["pressed"], fieldsB["pressed"]) << "the same seed plays the same";
    EXPECT_EQ(a["frame"], b["frame"]);
}

// Odd values are refused before the run, with a short message naming the option.
TEST(AppOptions, OddValuesAreRefusedUpFront) {
    test::TempDir dir;
    dir.Write("a-file", "not a folder");
    const std::string underFile = (dir.Path() / "a-file" / "out").string();
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--headless", "--monkey", "nan"}, "--monkey"},
        {{"--headless", "--monkey", "inf"}, "--monkey"},
        {{"--headless", "--fixed-step", "nan"}, "--fixed-step"},
        {{"--headless", "--fixed-step", "1.0"}, "0.0001 to 0.25"},
        {{"--headless", "--fixed-step", "0"}, "--fixed-step"},
        {{"--headless", "--size", "540x960junk"}, "--size"},
        {{"--headless", "--size", "4294967836x960"}, "--size"},
        {{"--headless", "--size", " 540x960"}, "--size"},
        {{"--headless", "--size", "540x-960"}, "--size"},
        {{"--headless", "--dump", ".."}, "plain file name"},
        {{"--headless", "--screenshot", "."}, "plain file name"},
        {{"--headless", "--frames", "0"}, "--frames: expected a number of frames of 1 or more"},
        {{"--headless", "--seconds", "nan"}, "--seconds"},
        {{"--headless", "--out", underFile}, "--out"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> storage = {"snapquest"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(storage[2] + " " + storage[3]);
        std::vector<char*> argv;
        for (std::string& s : storage) argv.push_back(s.data());
        int code = -1;
        testing::internal::CaptureStderr();
        auto opts = ParseAppOptions(static_cast<int>(argv.size()), argv.data(), code);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, kExitBadArguments);
        EXPECT_FALSE(opts.has_value());
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_LT(said.size(), 200u) << "a short message: " << said;
    }
    // The output folder is made (and checked) before the run.
    const std::string fresh = (dir.Path() / "new" / "out").string();
    std::vector<std::string> storage = {"snapquest", "--headless", "--out", fresh};
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    int code = -1;
    ASSERT_TRUE(ParseAppOptions(static_cast<int>(argv.size()), argv.data(), code));
    EXPECT_TRUE(std::filesystem::is_directory(fresh));
}

TEST(AppOptions, CommandLineIsChecked) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{"--headless", "--size", "540x960"}, kExitOk},
        {{"--size", "tiny"}, kExitBadArguments},
        {{"--size", "10x10"}, kExitBadArguments},
        {{"--no-render"}, kExitBadArguments},
        {{"--headless", "--screenshot", "../x.png"}, kExitBadArguments},
        {{"--frames", "-3"}, kExitBadArguments},
        {{"--bogus"}, kExitBadArguments},
        {{"--headless", "--photos", "shots"}, kExitOk},
        {{"--photos"}, kExitBadArguments},
        {{"--photos", ""}, kExitBadArguments},
        {{"--photos", "/dev/null"}, kExitBadArguments},  // a file, not a folder
    };
    for (const Case& c : cases) {
        std::vector<std::string> storage = {"snapquest"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& s : storage) argv.push_back(s.data());
        int code = -1;
        auto opts = ParseAppOptions(static_cast<int>(argv.size()), argv.data(), code);
        EXPECT_EQ(code, c.code) << storage[1];
        EXPECT_EQ(opts.has_value(), c.code == kExitOk) << storage[1];
    }
    // Headless runs are repeatable by default.
    std::vector<std::string> storage = {"snapquest", "--headless"};
    std::vector<char*> argv = {storage[0].data(), storage[1].data()};
    int code = -1;
    auto opts = ParseAppOptions(2, argv.data(), code);
    ASSERT_TRUE(opts);
    EXPECT_EQ(*opts->fixedStep, 1.0 / 60.0);
    EXPECT_EQ(*opts->seed, 1u);
}

}  // namespace
}  // namespace sq
