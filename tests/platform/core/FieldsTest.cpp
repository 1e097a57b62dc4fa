// Registered fields loaded from JSON: values of every kind, and errors that name the JSON path
// and say what was expected.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Probe.h"
#include "platform/core/FieldJson.h"

namespace sq::test {
namespace {

// JSON is loaded into a component that registers one field of each supported kind, and the stored
// values, the error texts and the saved form are checked. Loading has two stages: LoadFields reads
// plain values and throws FieldError on a bad one, while object references are queued through
// Defer and resolved by RunFixes, which is where an unknown id fails. Each error carries the JSON
// path, built on the base path held in the context, so that path must be set before a load. The
// fixture supplies two named objects, of which only one has a Probe.
enum class Gait : int32_t { Walk = 0, Fly = 1, Swim = 2 };

// A record nested in a list. It shows that paths go through an index to an inner field, as in
// ".stops[1].wiat", and that references inside list elements are resolved as well.
struct Stop {
    static void DescribeRecord(RecordBuilder<Stop>& r) { r.Field("wait", &Stop::wait).Field("at", &Stop::at); }
    float wait = 0.f;
    Ref<SceneObject> at;
};

class Settings : public Component {
public:
    static constexpr const char* kTypeName = "Settings";
    // The strings are the JSON keys, and their order is the order of the "known" list in the
    // unknown-field error. Adding, renaming or moving a field means changing that expected text
    // too.
    static void Describe(TypeBuilder<Settings>& t) {
        t.Field("speed", &Settings::speed)
            .Field("count", &Settings::count)
            .Field("title", &Settings::title)
            .Field("visible", &Settings::visible)
            .Field("tint", &Settings::tint)
            .Field("offset", &Settings::offset)
            .Field("cell", &Settings::cell)
            .Field("gait", &Settings::gait)
            .Field("angle", &Settings::angle)
            .Field("area", &Settings::area)
            .Field("target", &Settings::target)
            .Field("probe", &Settings::probe)
            .Field("list", &Settings::list)
            .Field("stops", &Settings::stops);
    }
    // A key absent from the JSON leaves its member as it was, so these initial values are what a
    // first, partial load keeps.
    float speed = 0.f;
    int32_t count = 0;
    std::string title;
    bool visible = false;
    Color tint;
    Vec3 offset{0.f};
    Int2 cell{0};
    Gait gait = Gait::Walk;
    Quat angle = kQuatIdentity;
    Rect area;
    Ref<SceneObject> target;
    Ref<Probe> probe;
    std::vector<float> list;
    std::vector<Stop> stops;
};

// Object ids of one test scene; references are fixed after the fields are read, as a loader does.
class TestLoadContext : public LoadContext {
public:
    // The context has its own table from id to object, so loading does not depend on ids set on
    // the objects themselves. The pointers are not owned.
    std::unordered_map<std::string, SceneObject*> ids;
    std::vector<std::function<void()>> fixes;
    SceneObject* FindObject(const std::string& id) override {
        auto it = ids.find(id);
        // An unknown id gives null here, and the deferred fix turns that into an error naming the
        // id.
        return it == ids.end() ? nullptr : it->second;
    }
    void Defer(std::function<void()> fix) override { fixes.push_back(std::move(fix)); }
    // If a fix throws, the clear is not reached and the whole list stays queued, so a test that
    // catches the error must empty it. A fix must not call Defer, since growing the vector would
    // invalidate this loop.
    void RunFixes() {
        for (auto& f : fixes) f();
        fixes.clear();
    }
};

class FieldsTest : public CoreTest {
protected:
    // A path that is not empty proves that errors extend the caller's path instead of starting a
    // new one.
    static constexpr const char* kBase = "objects[2].components[0]";
    FieldsTest() {
        bird_ = &scene().CreateObject("Bird");
        // Only Bird gets a Probe. Plain lacks one on purpose, for the case where an id is known
        // but the component is not there.
        bird_->AddComponent<Probe>();
        plain_ = &scene().CreateObject("Plain");
        ctx_.ids = {{"bird-1", bird_}, {"plain", plain_}};
        ctx_.path = kBase;
        settings_ = scene().CreateObject("S").AddComponent<Settings>();
    }
    // Loads the JSON into the settings and fixes the references.
    void Load(const Json& j) {
        // A read error leaves this method by exception before the fixes run, so references queued
        // by then remain in the context.
        LoadFields<Component>(*settings_, settings_->type().fields, j, ctx_, "Settings");
        ctx_.RunFixes();
    }
    SceneObject* bird_ = nullptr;
    SceneObject* plain_ = nullptr;
    Settings* settings_ = nullptr;
    TestLoadContext ctx_;
};

TEST_F(FieldsTest, LoadsEveryKindOfValue) {
    Load(Json::parse(R"({
        "speed": 2.5, "count": -3, "title": "Heron", "visible": true, "tint": "#FF8000",
        "offset": [1, 2.5, -3], "cell": [4, -2], "gait": 2, "angle": [0, 90, 0],
        "area": [1, 2, 3, 4], "target": "bird-1", "probe": "bird-1", "list": [1, 2, 3.5],
        "stops": [{"wait": 0.5, "at": "plain"}, {"at": null}]
    })"));
    const Settings& s = *settings_;
    EXPECT_EQ(s.speed, 2.5f);
    EXPECT_EQ(s.count, -3);
    EXPECT_EQ(s.title, "Heron");
    EXPECT_TRUE(s.visible);
    // Hex pairs are divided by 255: 80 is 128, giving 128/255, and without an alpha pair the alpha
    // is 1.
    EXPECT_EQ(s.tint, Color(1.f, 128.f / 255.f, 0.f, 1.f));
    EXPECT_EQ(s.offset, Vec3(1.f, 2.5f, -3.f));
    EXPECT_EQ(s.cell, Int2(4, -2));
    EXPECT_EQ(s.gait, Gait::Swim);
    // Rotations are compared by the angle between them, because the conversion from Euler angles
    // need not give bit-equal components.
    EXPECT_LT(AngleBetween(s.angle, FromEuler(Vec3(0.f, 90.f, 0.f))), 1e-3f);
    EXPECT_EQ(s.area.x, 1.f);
    EXPECT_EQ(s.area.height, 4.f);
    EXPECT_EQ(s.target.get(), bird_);
    // A component reference is written as its object's id, the same "bird-1" as the target above,
    // and the field's type selects the Probe on it.
    EXPECT_EQ(s.probe.get(), bird_->GetComponent<Probe>());
    EXPECT_EQ(s.list, (std::vector<float>{1.f, 2.f, 3.5f}));
    ASSERT_EQ(s.stops.size(), 2u);
    EXPECT_EQ(s.stops[0].wait, 0.5f);
    EXPECT_EQ(s.stops[0].at.get(), plain_);
    EXPECT_TRUE(s.stops[1].at.missing());
    // The second stop has no "wait" key and keeps the record's default of 0.
    EXPECT_EQ(s.stops[1].wait, 0.f);

    // An explicit null clears the reference set by the first load, whereas leaving the key out
    // would have kept it.
    Load(Json::parse(R"({"target": null})"));
    EXPECT_TRUE(settings_->target.missing());
}

TEST_F(FieldsTest, ParsesColoursInEveryWrittenForm) {
    struct Case {
        const char* json;
        Color expected;
    };
    const Case cases[] = {
        {R"("#FF8000")", {1.f, 128.f / 255.f, 0.f, 1.f}},
        {R"("#ff800040")", {1.f, 128.f / 255.f, 0.f, 64.f / 255.f}},
        {"[0.25, 0.5, 0.75]", {0.25f, 0.5f, 0.75f, 1.f}},
        {"[0.25, 0.5, 0.75, 0.1]", {0.25f, 0.5f, 0.75f, 0.1f}},
        {"[0, 1, 0]", {0.f, 1.f, 0.f, 1.f}},
    };
    for (const Case& c : cases) {
        // The cases share one component, so each load must overwrite the colour of the case
        // before.
        Load(Json{{"tint", Json::parse(c.json)}});
        EXPECT_EQ(settings_->tint, c.expected) << c.json;
    }
}

TEST_F(FieldsTest, ABadValueNamesItsPathAndWhatWasExpected) {
    struct Case {
        const char* json;
        std::string path;  // after the component's own path
        std::string expected;
    };
    // Shared by the four bad tint cases: five hex digits, a colour name, two numbers, and a string
    // among the numbers.
    const std::string colour = "a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1";
    // Near misses are refused, not converted: 1 is no boolean, 1.5 is no whole number, and
    // 3000000000 exceeds the int32 maximum of 2147483647. For a list the path names the failing
    // element, for a vector just the field.
    const Case cases[] = {
        {R"({"speed": "fast"})", ".speed", "a number"},
        {R"({"count": 1.5})", ".count", "a whole number"},
        {R"({"count": 3000000000})", ".count", "a whole number"},
        {R"({"title": 5})", ".title", "a string"},
        {R"({"visible": 1})", ".visible", "true or false"},
        {R"({"tint": "#12345"})", ".tint", colour},
        {R"({"tint": "orange"})", ".tint", colour},
        {R"({"tint": [1, 0]})", ".tint", colour},
        {R"({"tint": [1, 0, "0"]})", ".tint", colour},
        {R"({"offset": [1, 2]})", ".offset", "an array of 3 numbers"},
        {R"({"offset": [1, "2", 3]})", ".offset", "an array of 3 numbers"},
        {R"({"offset": {"x": 1}})", ".offset", "an array of 3 numbers"},
        {R"({"cell": [1, 2.5]})", ".cell", "an array of 2 numbers"},
        {R"({"gait": "Fly"})", ".gait", "a whole number (an enumeration value)"},
        {R"({"area": [1, 2, 3]})", ".area", "an array of 4 numbers"},
        {R"({"list": [1, "x"]})", ".list[1]", "a number"},
        {R"({"list": 1})", ".list", "an array"},
        {R"({"stops": [{"wait": 1}, {"wiat": 2}]})", ".stops[1].wiat", "a field of a record (known: wait, at)"},
        {R"({"stops": [{"wait": true}]})", ".stops[0].wait", "a number"},
        {R"({"target": 5})", ".target", "an object id (string) or null"},
        {R"({"sped": 1})", ".sped",
         "a field of Settings (known: speed, count, title, visible, tint, offset, cell, gait, angle, "
         "area, target, probe, list, stops)"},
        {R"([1])", "", "an object (Settings)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The path is set again for each case, so whatever a failed load left in it can't leak
        // into the next expectation.
        ctx_.path = kBase;
        try {
            Load(Json::parse(c.json));
            ADD_FAILURE() << "loaded without an error";
        } catch (const FieldError& e) {
            EXPECT_EQ(e.path(), std::string(kBase) + c.path);
            EXPECT_EQ(e.expected(), c.expected);
            // The full message is fixed too: path, then ": expected ", then the expectation. For
            // the first case that is "objects[2].components[0].speed: expected a number".
            EXPECT_EQ(std::string(e.what()), std::string(kBase) + c.path + ": expected " + c.expected);
        }
        ctx_.fixes.clear();
    }
}

TEST_F(FieldsTest, AReferenceMustNameAnObjectThatHasTheComponent) {
    struct Case {
        const char* json;
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {R"({"target": "nobody"})", ".target", "the id of an object in this scene (no object 'nobody')"},
        {R"({"probe": "plain"})", ".probe", "an object with a Probe component ('plain' has none)"},
        {R"({"stops": [{"at": "gone"}]})", ".stops[0].at", "the id of an object in this scene (no object 'gone')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ctx_.path = kBase;
        // Called directly and outside the try block: reading must succeed for all three cases, and
        // only resolving may fail.
        LoadFields<Component>(*settings_, settings_->type().fields, Json::parse(c.json), ctx_, "Settings");
        try {
            ctx_.RunFixes();
            ADD_FAILURE() << "resolved without an error";
        } catch (const FieldError& e) {
            // The error is raised after reading has ended, yet it must still name the place of the
            // reference, down to ".stops[0].at".
            EXPECT_EQ(e.path(), std::string(kBase) + c.path);
            EXPECT_EQ(e.expected(), c.expected);
        }
        // RunFixes was left by exception, so the failed fix is still queued and would throw again
        // in the next case.
        ctx_.fixes.clear();
    }
}

TEST_F(FieldsTest, SavedFieldsLoadBackTheSame) {
    Load(Json::parse(R"({
        "speed": 2.5, "count": 7, "title": "Owl", "visible": true, "tint": [0.5, 0.25, 1, 0.75],
        "offset": [1, 2, 3], "cell": [5, 6], "gait": 1, "angle": [10, 20, 30], "area": [0, 0, 2, 1],
        "target": "bird-1", "probe": null, "list": [0.5], "stops": [{"wait": 2, "at": "bird-1"}]
    })"));
    // Saving writes a reference as the object's own id, so Bird needs one before Save. The load
    // above got by with the context's table.
    bird_->SetId("bird-1");
    Json saved = Json::object();
    for (const auto& f : settings_->type().fields) saved[f.name] = f.access->Save(*settings_);
    // A second component is loaded from the saved JSON and saved again. Comparing the two JSON
    // objects covers each registered field without listing them, apart from the rotation.
    Settings* fresh = scene().CreateObject("T").AddComponent<Settings>();
    LoadFields<Component>(*fresh, fresh->type().fields, saved, ctx_, "Settings");
    ctx_.RunFixes();
    Json again = Json::object();
    for (const auto& f : fresh->type().fields) again[f.name] = f.access->Save(*fresh);
    // Rotations are written as Euler angles: equal as rotations, not to the last bit.
    EXPECT_LT(AngleBetween(fresh->angle, settings_->angle), 1e-3f);
    saved.erase("angle");
    again.erase("angle");
    EXPECT_EQ(again, saved);
    EXPECT_EQ(saved["target"], "bird-1");
    // The enumeration is saved as its number, the same form that loading accepts.
    EXPECT_EQ(saved["gait"], 1);
    // Equal JSON shows only equal ids, so this checks that the reference leads to the live object.
    EXPECT_EQ(fresh->target.get(), bird_);
}

}  // namespace
}  // namespace sq::test
