// The path component: loading from scene fields, building before anyone's first frame in any
// scene order, the change notification, and world space following the object.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/FieldJson.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathExpect.h"
#include "platform/path/PathCreator.h"
#include "platform/path/PathTypes.h"
#include "support/SceneFixture.h"

namespace sq::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Scene files here name no other objects.
class NoObjects final : public LoadContext {
public:
    SceneObject* FindObject(const std::string&) override { return nullptr; }
    void Defer(std::function<void()> fix) override { fix(); }
};

// Uses its path in its own creation step and first frame, as the walkers and monsters do.
class PathReader : public Component {
public:
    Ref<PathCreator> source;
    float lengthAtCreate = -1.f;
    Vec3 pointAtFirstFrame{kNaN};

    void OnCreate() override { lengthAtCreate = source->path().length(); }
    void OnFirstFrame() override { pointAtFirstFrame = source->path().GetPointAtDistance(3.f); }
};

// Counts path-changed notifications and what the path measured when each came.
class PathListener : public Component {
public:
    const PathCreator* path = nullptr;
    std::vector<float> lengths;
    void OnPathChanged() { lengths.push_back(path->path().length()); }
};

class PathCreatorTest : public SceneFixture {
protected:
    PathCreatorTest() { RegisterPathTypes(); }

    // Adds a path component filled from scene-file fields, as the scene loader does; returns
    // null and keeps the message when a field or check refuses the values.
    PathCreator* LoadPath(SceneObject& o, const char* fieldsJson) {
        const ComponentType* type = TypeRegistry::Find("PathCreator");
        if (!type) return nullptr;
        auto made = type->create();
        NoObjects ctx;
        ctx.path = "objects[0].components[0]";
        try {
            LoadFields<Component>(*made, type->fields, Json::parse(fieldsJson), ctx, "PathCreator");
        } catch (const FieldError& e) {
            problem_ = e.what();
            return nullptr;
        }
        for (const auto& check : type->validators) {
            if (auto message = check(*made)) {
                problem_ = *message;
                return nullptr;
            }
        }
        return static_cast<PathCreator*>(o.AddComponent(std::move(made)));
    }

    std::string problem_;
};

TEST_F(PathCreatorTest, SceneFieldsSetThePathAndBadValuesAreRefused) {
    PathCreator* p = LoadPath(scene().CreateObject("Path"),
                              R"({"points": [[0, 0, 0], [0, 0, 6]], "closed": true, "spacing": 0.5})");
    ASSERT_NE(p, nullptr) << problem_;
    EXPECT_EQ(p->points(), (std::vector<Vec3>{{0.f, 0.f, 0.f}, {0.f, 0.f, 6.f}}));
    EXPECT_TRUE(p->closed());
    EXPECT_EQ(p->spacing(), 0.5f);
    // Closed through two points: there and back.
    EXPECT_NEAR(p->path().length(), 12.f, 1e-4f);

    const struct {
        const char* json;
        const char* expect;
    } bad[] = {
        {R"({"spacing": 0})", "a spacing above 0"},
        {R"({"spacing": -2})", "a spacing above 0"},
        {R"({"points": [[0, 0]]})", "objects[0].components[0].points[0]: expected an array of 3 numbers"},
        {R"({"closed": 1})", "true or false"},
        {R"({"point": []})", "known: points, closed, spacing"},
        // Found by fuzzing: a point near a float's limit made the curve's length NaN.
        {R"({"points": [[0, 0, 0], [-1.2555e31, 0.5, -13.6]], "closed": true})", "points[1] is not"},
        {R"({"points": [[0, 0, 0], [0, 2e6, 0]]})", "finite numbers from -1e6 to 1e6"},
    };
    for (const auto& b : bad) {
        problem_.clear();
        EXPECT_EQ(LoadPath(scene().CreateObject("Bad"), b.json), nullptr) << b.json;
        EXPECT_NE(problem_.find(b.expect), std::string::npos) << b.json << " gave: " << problem_;
    }
}

TEST_F(PathCreatorTest, OthersSeeTheBuiltPathAtCreationAndFirstFrameInEitherSceneOrder) {
    for (bool readerFirst : {true, false}) {
        SCOPED_TRACE(readerFirst ? "reader listed first" : "path listed first");
        PathReader* reader = nullptr;
        PathCreator* path = nullptr;
        {
            // As a scene loads: everything made and filled in first, then the creation steps.
            Scene::LoadBatch batch(scene());
            auto makeReader = [&] { reader = scene().CreateObject("Reader").AddComponent<PathReader>(); };
            auto makePath = [&] {
                SceneObject& o = scene().CreateObject("Path");
                o.transform().SetPosition({0.f, 0.f, 5.f});
                path = LoadPath(o, R"({"points": [[0, 0, 0], [10, 0, 0]]})");
            };
            if (readerFirst) {
                makeReader();
                makePath();
            } else {
                makePath();
                makeReader();
            }
            ASSERT_NE(path, nullptr) << problem_;
            reader->source = path;
            EXPECT_EQ(reader->lengthAtCreate, -1.f) << "creation steps wait for the batch";
        }
        EXPECT_NEAR(reader->lengthAtCreate, 10.f, 1e-5f);
        StepFrames(1);
        EXPECT_TRUE(VecNear(reader->pointAtFirstFrame, Vec3(3.f, 0.f, 5.f)));
        EXPECT_EQ(Errors(), 0) << LogText();
    }
}

TEST_F(PathCreatorTest, EachEditRaisesPathUpdatedOnceWithTheNewPathBuilt) {
    PathCreator* p = scene().CreateObject("Path").AddComponent<PathCreator>();
    PathListener* listener = scene().CreateObject("Listener").AddComponent<PathListener>();
    listener->path = p;
    p->pathUpdated.Add(Callback<>::Bind(listener, &PathListener::OnPathChanged));
    StepFrames(2);
    EXPECT_TRUE(listener->lengths.empty()) << "creation and frames are not edits";

    EXPECT_TRUE(p->SetPoints({{0.f, 0.f, 0.f}, {4.f, 0.f, 0.f}}));
    EXPECT_TRUE(p->SetPoints({{0.f, 0.f, 0.f}, {0.f, 0.f, 6.f}}));
    p->SetClosed(true);
    EXPECT_TRUE(p->SetSpacing(0.5f));
    ASSERT_EQ(listener->lengths.size(), 4u);
    EXPECT_NEAR(listener->lengths[0], 4.f, 1e-5f);
    EXPECT_NEAR(listener->lengths[1], 6.f, 1e-5f);
    EXPECT_NEAR(listener->lengths[2], 12.f, 1e-4f);
    EXPECT_NEAR(listener->lengths[3], 12.f, 1e-3f);
    EXPECT_EQ(p->localPath().vertices().size(), 25u) << "12 units at 0.5 apart";

    // Refused edits change nothing and tell no one; moving the object is not an edit either.
    EXPECT_FALSE(p->SetSpacing(0.f));
    EXPECT_FALSE(p->SetSpacing(kNaN));
    EXPECT_FALSE(p->SetPoints({{0.f, 0.f, 0.f}, {kNaN, 0.f, 0.f}}));
    EXPECT_EQ(Errors("refused"), 3) << LogText();
    p->gameObject().transform().SetPosition({1.f, 2.f, 3.f});
    StepFrames(1);
    EXPECT_EQ(listener->lengths.size(), 4u);
    EXPECT_EQ(p->spacing(), 0.5f);
    EXPECT_EQ(p->points().size(), 2u);
    EXPECT_TRUE(VecNear(p->path().GetPointAtDistance(0.f), Vec3(1.f, 2.f, 3.f)));

    // More samples than the cap allows: built wider, with one warning however often it happens.
    EXPECT_TRUE(p->SetPoints({{0.f, 0.f, 0.f}, {10000.f, 0.f, 0.f}}));
    EXPECT_TRUE(p->SetSpacing(0.01f));
    EXPECT_TRUE(p->SetSpacing(0.001f));
    EXPECT_TRUE(p->localPath().capped());
    EXPECT_LE(p->localPath().vertices().size(), VertexPath::kDefaultMaxVertices);
    EXPECT_EQ(Warnings("spread wider"), 1) << LogText();
    EXPECT_EQ(listener->lengths.size(), 7u);
}

TEST_F(PathCreatorTest, WorldPathFollowsTheObjectAndItsParents) {
    SceneObject& pond = scene().CreateObject("Pond");
    pond.transform().SetPosition({100.f, 0.f, 0.f});
    SceneObject& o = scene().CreateObject("Path", &pond);
    o.transform().SetLocalPosition({5.f, 1.f, 2.f});
    o.transform().SetLocalEulerAngles({0.f, 90.f, 0.f});  // local +Z runs along world +X
    PathCreator* p = o.AddComponent<PathCreator>();
    ASSERT_TRUE(p->SetPoints({{0.f, 0.f, 0.f}, {0.f, 0.f, 10.f}}));

    EXPECT_TRUE(VecNear(p->localPath().GetPointAtDistance(4.f), Vec3(0.f, 0.f, 4.f)));
    EXPECT_TRUE(VecNear(p->localPath().GetDirectionAtDistance(4.f), Vec3(0.f, 0.f, 1.f)));
    EXPECT_TRUE(VecNear(p->path().GetPointAtDistance(4.f), Vec3(109.f, 1.f, 2.f), 1e-4f));
    EXPECT_TRUE(VecNear(p->path().GetDirectionAtDistance(4.f), Vec3(1.f, 0.f, 0.f)));
    EXPECT_TRUE(SameRotation(p->path().GetRotationAtDistance(4.f), FromEuler({0.f, 90.f, 0.f})));
    EXPECT_NEAR(p->path().GetClosestDistanceAlongPath({108.f, 7.f, 2.f}), 3.f, 1e-4f);

    // Moving a parent moves the path, with no edit.
    pond.transform().SetPosition({0.f, 0.f, 0.f});
    EXPECT_TRUE(VecNear(p->path().GetPointAtDistance(4.f), Vec3(9.f, 1.f, 2.f), 1e-4f));
    // Scaling stretches it: local 2 is world 4.
    o.transform().SetLocalScale(Vec3(2.f));
    EXPECT_NEAR(p->path().length(), 20.f, 1e-4f);
    EXPECT_TRUE(VecNear(p->path().GetPointAtDistance(4.f), Vec3(9.f, 1.f, 2.f), 1e-4f));
    EXPECT_TRUE(VecNear(p->path().GetDirectionAtDistance(4.f), Vec3(1.f, 0.f, 0.f)));
    EXPECT_NEAR(p->localPath().length(), 10.f, 1e-5f);

    // A clone is built from its copied fields and lies where the clone is.
    SceneObject& copy = scene().Clone(o);
    copy.transform().SetPosition({0.f, 0.f, 0.f});
    const PathCreator* cp = copy.GetComponent<PathCreator>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->points(), p->points());
    EXPECT_TRUE(VecNear(cp->path().GetPointAtDistance(4.f), Vec3(4.f, 0.f, 0.f), 1e-4f));
}

}  // namespace
}  // namespace sq::test
