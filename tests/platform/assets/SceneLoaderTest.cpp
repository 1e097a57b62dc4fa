#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/FieldJson.h"
#include "support/TempDir.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Scene.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

// A component with a field of each kind scene files use, a reference to an object and one to a
// component, and a creation step that records what its references point at when it runs.
class Probe : public Component {
public:
    static constexpr const char* kTypeName = "LoaderProbe";
    // Registration order matters to the misspelled-field case below, which expects the error to
    // list "known: speed, count" in that order. The counters and partnerSeenAtCreate are left out,
    // so they are not among the fields registered for scene files.
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("speed", &Probe::speed)
            .Field("count", &Probe::count)
            .Field("label", &Probe::label)
            .Field("tint", &Probe::tint)
            .Field("offset", &Probe::offset)
            .Field("target", &Probe::target)
            .Field("partner", &Probe::partner)
            .Field("friends", &Probe::friends)
            .Validate([](const Probe& p) -> std::optional<std::string> {
                // The returned text is what the error message gives as the expectation, and
                // nullopt accepts the component. A speed of exactly 0 passes; -1 is refused, and
                // the error path then ends at "fields" because the check sees the whole component.
                if (p.speed < 0.f) return "a speed of 0 or more";
                return std::nullopt;
            });
    }
    void OnCreate() override {
        ++created;
        // Samples the reference at this moment, since looking at partner after the load could not
        // show whether it was set before or after creation.
        partnerSeenAtCreate = partner.get() != nullptr;
    }
    void OnShown() override { ++shown; }

    float speed = 1.f;
    int32_t count = 0;
    std::string label;
    Color tint;
    Vec3 offset{0.f};
    Ref<SceneObject> target;
    Ref<Probe> partner;
    std::vector<Ref<SceneObject>> friends;
    // Counts instead of flags, so that a step run twice fails a comparison with 1.
    int created = 0, shown = 0;
    bool partnerSeenAtCreate = false;
};

class SceneLoaderTest : public test::SceneFixture {
protected:
    // The type is registered here so that every test can name "LoaderProbe" in its JSON.
    SceneLoaderTest() : root_(dir_.Path()), loader_(root_) { TypeRegistry::Ensure<Probe>(); }

    // "test.json" is only a label for messages, as the text comes from the argument; the bad-file
    // test expects errors to begin with it.
    std::vector<SceneObject*> Load(const std::string& json) { return loader_.LoadText(scene(), json, "test.json"); }
    Probe* ProbeOn(const std::string& path) {
        SceneObject* o = scene().FindByPath(path);
        // Null means either that no object has this path or that the object has no Probe.
        return o ? o->GetComponent<Probe>() : nullptr;
    }

    // Declaration order is construction order: root_ is built from dir_'s path and loader_ from
    // root_, so these three must stay in this sequence.
    test::TempDir dir_;
    AssetRoot root_;
    SceneLoader loader_;
};

TEST_F(SceneLoaderTest, LoadsObjectsFieldsAndReferencesThenRunsCreationSteps) {
    // Object a refers to b before b appears in the text. The same id "b" serves both target, which
    // resolves to the object, and partner, which resolves to the Probe on it.
    const auto roots = Load(R"({
      "objects": [
        { "id": "a", "name": "A", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
          "components": [ { "type": "LoaderProbe", "fields": {
              "speed": 2.5, "count": 3, "label": "hi", "tint": "#FF000080", "offset": [0, 1, 0],
              "target": "b", "partner": "b", "friends": ["b", "a", "a/Child"] } } ],
          "children": [ { "name": "Child", "active": false, "components": [ { "type": "LoaderProbe" } ] } ] },
        { "id": "b", "name": "B", "components": [ { "type": "LoaderProbe", "enabled": false } ] }
      ] })");
    // Only top-level objects are returned, so Child is not counted.
    ASSERT_EQ(roots.size(), 2u);
    SceneObject* a = scene().FindByPath("/A");
    SceneObject* b = scene().FindByPath("/B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 8);
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
    EXPECT_NEAR(a->transform().eulerAngles().y, 90.f, 1e-4f);

    Probe* pa = ProbeOn("/A");
    Probe* pb = ProbeOn("/B");
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pa->speed, 2.5f);
    EXPECT_EQ(pa->count, 3);
    EXPECT_EQ(pa->label, "hi");
    // The last two hex digits are alpha: 0x80 is 128, giving 128/255, or about 0.502.
    EXPECT_EQ(pa->tint, Color(1.f, 0.f, 0.f, 128.f / 255.f));
    EXPECT_EQ(pa->target.get(), b);
    EXPECT_EQ(pa->partner.get(), pb);
    ASSERT_EQ(pa->friends.size(), 3u);
    EXPECT_EQ(pa->friends[1].get(), a);
    // An object without an id (a model's node, say) is named by a path below one that has an id.
    EXPECT_EQ(pa->friends[2].get(), scene().FindByPath("/A/Child"));
    // Creation ran after every object existed: the forward reference was already set.
    EXPECT_EQ(pa->created, 1);
    EXPECT_TRUE(pa->partnerSeenAtCreate);
    EXPECT_EQ(pa->shown, 1);
    // Disabled at load: created (its object is active) but not shown.
    EXPECT_EQ(pb->created, 1);
    EXPECT_EQ(pb->shown, 0);
    // Inactive at load: nothing ran yet; activation runs both steps.
    Probe* child = ProbeOn("/A/Child");
    ASSERT_TRUE(child);
    EXPECT_EQ(child->created, 0);
    scene().FindByPath("/A/Child")->SetActive(true);
    EXPECT_EQ(child->created, 1);
    EXPECT_EQ(child->shown, 1);
}

TEST_F(SceneLoaderTest, TemplatesAreKeptApartAndTakeNoCalls) {
    Load(R"({ "templates": [ { "id": "icon", "name": "Icon", "components": [ { "type": "LoaderProbe" } ] } ],
              "objects": [ { "name": "Owner", "components": [ { "type": "LoaderProbe",
                             "fields": { "target": "icon" } } ] } ] })");
    // A fatal check, because the next line indexes the first element.
    ASSERT_EQ(scene().templates().size(), 1u);
    SceneObject* icon = scene().templates()[0];
    EXPECT_TRUE(icon->isTemplate());
    EXPECT_EQ(icon->GetComponent<Probe>()->created, 0);
    EXPECT_EQ(ProbeOn("/Owner")->target.get(), icon);
    SceneObject& copy = scene().Clone(*icon);
    // The copy is an ordinary object whose creation step has already run when Clone returns, while
    // the template's own count was still 0 before it.
    EXPECT_EQ(copy.GetComponent<Probe>()->created, 1);
}

TEST_F(SceneLoaderTest, BadFilesNameFilePathAndExpectationAndLoadNothing) {
    struct Case {
        const char* json;
        const char* path;
        const char* expected;
    };
    // Each case pairs one mistake with the path and expectation the message must contain. Both are
    // matched as substrings, so wording around them may change freely. Indexes count from 0: the
    // second object reusing id "x" is reported at objects[1].id.
    const Case cases[] = {
        {R"({"objects": [ {"name": "A",)", "(top)", "valid JSON"},
        {R"({"object": []})", "object", "a top-level key"},
        {R"({"objects": [ {"components": []} ]})", "objects[0].name", "a string"},
        {R"({"objects": [ {"name": "A", "layer": 40} ]})", "objects[0].layer", "0..31"},
        {R"({"objects": [ {"name": "A", "position": [1, 2]} ]})", "objects[0].position", "3 numbers"},
        {R"({"objects": [ {"name": "A", "colour": 1} ]})", "objects[0].colour", "an object key"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Nope"} ]} ]})",
         "objects[0].components[0].type", "'Nope' is unknown"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "LoaderProbe", "fields": {"speed": "fast"}} ]} ]})",
         "objects[0].components[0].fields.speed", "a number"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "LoaderProbe", "fields": {"sped": 1}} ]} ]})",
         "objects[0].components[0].fields.sped", "known: speed, count"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "LoaderProbe", "fields": {"target": "ghost"}} ]} ]})",
         "objects[0].components[0].fields.target", "no object 'ghost'"},
        {R"({"objects": [ {"id": "a", "name": "A", "children": [ {"name": "Child"} ], "components": [
              {"type": "LoaderProbe", "fields": {"target": "a/Child/Nope"}} ]} ]})",
         "objects[0].components[0].fields.target", "no object 'a/Child/Nope'"},
        {R"({"objects": [ {"id": "x", "name": "A"}, {"id": "x", "name": "B"} ]})", "objects[1].id", "used once"},
        {R"({"objects": [ {"id": "x", "name": "A"}, {"name": "B", "components": [ {"type": "LoaderProbe",
              "fields": {"partner": "x"}} ]} ]})",
         "objects[1].components[0].fields.partner", "LoaderProbe component"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "LoaderProbe", "fields": {"speed": -1}} ]} ]})",
         "objects[0].components[0].fields", "a speed of 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Taken anew for each case, so the later comparison measures only what this load added.
        const size_t before = scene().AllObjects().size();
        try {
            Load(c.json);
            // Non-fatal, so the remaining cases still run. An exception of another type is not
            // caught here and fails the test.
            ADD_FAILURE() << "loaded a bad file";
        } catch (const SceneLoadError& e) {
            const std::string msg = e.what();
            // Searching backwards from position 0 can match only at the start, so the result is 0
            // for a proper prefix and npos otherwise.
            EXPECT_EQ(msg.rfind("test.json: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.path), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
        }
        // Matters most where an earlier object is valid, as in the duplicate id case: A is fine
        // and B fails, yet A must not remain either.
        EXPECT_EQ(scene().AllObjects().size(), before) << "a failed load left objects behind";
        EXPECT_TRUE(scene().templates().empty());
    }
}

// Values a float or the world cannot hold, and nesting past the limit: refused whole, never a
// crash or a half-loaded scene.
TEST_F(SceneLoaderTest, NumbersOutOfRangeAreRefusedWithTheirPath) {
    struct Case {
        const char* json;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        // Too large for a double: the JSON library reports it as out of range, not as a parse error.
        {R"({"objects": [ {"name": "A", "position": [1e400, 0, 0]} ]})", "(top)", "valid JSON"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "LoaderProbe", "fields": {"speed": 1e39}} ]} ]})",
         "objects[0].components[0].fields.speed", "within a float's range"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "LoaderProbe", "fields": {"offset": [0, -1e39, 0]}} ]} ]})",
         "objects[0].components[0].fields.offset", "finite numbers"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "LoaderProbe", "fields": {"tint": [1e39, 0, 0, 1]}} ]} ]})",
         "objects[0].components[0].fields.tint", "a colour"},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "LoaderProbe", "fields": {"count": 3000000000}} ]} ]})",
         "objects[0].components[0].fields.count", "a whole number"},
        {R"({"objects": [ {"name": "Player", "position": [0, 1e39, 0]} ]})", "objects[0].position", "finite numbers"},
        {R"({"objects": [ {"name": "A", "children": [ {"name": "B", "position": [0, 0, -2e6]} ]} ]})",
         "objects[0].children[0].position", "-1e6 to 1e6"},
        {R"({"objects": [ {"name": "A", "scale": [1, 1e7, 1]} ]})", "objects[0].scale", "-1e6 to 1e6"},
        {R"({"objects": [ {"name": "A", "rotation": [0, 3e38, 0]} ]})", "objects[0].rotation", "-1e6 to 1e6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const size_t before = scene().AllObjects().size();
        try {
            Load(c.json);
            ADD_FAILURE() << "loaded a bad file";
        } catch (const SceneLoadError& e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg.rfind("test.json: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.path), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
        }
        EXPECT_EQ(scene().AllObjects().size(), before) << "a failed load left objects behind";
    }
}

TEST_F(SceneLoaderTest, NestingIsRefusedPastOneHundredLevels) {
    // Objects nested `depth` deep, each the only child of the one above.
    auto nested = [](int depth) {
        std::string json = R"({"objects": [)";
        for (int i = 0; i < depth; ++i) json += std::string(i ? R"(, "children": [)" : "") + R"({"name": "N")";
        for (int i = 0; i < depth; ++i) json += i + 1 < depth ? "}]" : "}";
        return json + "]}";
    };
    Load(nested(100));
    EXPECT_EQ(scene().AllObjects().size(), 100u) << "the limit itself loads";
    const size_t before = scene().AllObjects().size();
    for (int depth : {101, 50000}) {
        SCOPED_TRACE(depth);
        try {
            Load(nested(depth));
            ADD_FAILURE() << "loaded a scene nested " << depth << " deep";
        } catch (const SceneLoadError& e) {
            EXPECT_NE(std::string(e.what()).find("nested at most 100 deep"), std::string::npos) << e.what();
        }
        EXPECT_EQ(scene().AllObjects().size(), before);
    }
}

// A registered check runs on every component of its type once references are set and before any
// creation step; what it finds fails the whole load with the field's path.
TEST_F(SceneLoaderTest, ComponentChecksRunBeforeCreationAndFailTheWholeLoad) {
    std::vector<std::string> checked;
    SceneLoader::RegisterComponentCheck(
        Probe::kTypeName, [&](Component& c, const AssetRoot&) -> std::optional<SceneLoader::Problem> {
            auto& p = static_cast<Probe&>(c);
            checked.push_back(p.label + (p.created ? " created" : "") + (p.target ? " targeted" : ""));
            if (p.label == "bad") return SceneLoader::Problem{"label", "a label other than \"bad\""};
            return std::nullopt;
        });
    const std::string good = R"({"id": "a", "name": "A", "components": [ {"type": "LoaderProbe",
                                   "fields": {"label": "one", "target": "b"}} ]})";
    const std::string templ = R"({"id": "b", "name": "B", "components": [ {"type": "LoaderProbe", "fields": {"label": "tpl"}} ]})";
    Load(R"({"templates": [)" + templ + R"(], "objects": [)" + good + "]}");
    EXPECT_EQ(checked, (std::vector<std::string>{"tpl", "one targeted"}));
    EXPECT_EQ(ProbeOn("/A")->created, 1);

    const size_t before = scene().AllObjects().size();
    try {
        Load(R"({"objects": [ {"name": "C", "components": [ {"type": "LoaderProbe", "fields": {"label": "two"}} ]},
                              {"name": "D", "components": [ {"type": "LoaderProbe", "fields": {"label": "bad"}} ]} ]})");
        ADD_FAILURE() << "loaded a component its check refused";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(std::string(e.what()), "test.json: objects[1].components[0].fields.label: expected a label other than \"bad\"");
    }
    EXPECT_EQ(scene().AllObjects().size(), before) << "a failed load left objects behind";

    SceneLoader::UnregisterComponentCheck(Probe::kTypeName);
    checked.clear();
    Load(R"({"objects": [ {"name": "E", "components": [ {"type": "LoaderProbe", "fields": {"label": "bad"}} ]} ]})");
    EXPECT_TRUE(checked.empty());
    EXPECT_NE(ProbeOn("/E"), nullptr);
}

TEST_F(SceneLoaderTest, ScenePathsStayInsideTheAssetRoot) {
    // A path climbing out of the root, an absolute path and a file that does not exist must all
    // raise the same error type.
    for (const char* path : {"../outside.json", "/etc/passwd", "missing.json"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(loader_.Load(scene(), path), SceneLoadError);
    }
    // Written under the directory that root_ was built from, so the relative path given to the
    // loader finds it.
    dir_.Write("scenes/one.json", R"({"objects": [ {"name": "One"} ]})");
    loader_.Load(scene(), "scenes/one.json");
    EXPECT_NE(scene().FindByPath("/One"), nullptr);
}

}  // namespace
}  // namespace sq
