// The path walker: where it is and where it faces along the path under each end-of-path rule,
// a path changed under it, held while the player touches it and walking on the moment the player
// leaves, and its trigger volume's load-time checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WalkerScene.h"
#include "platform/path/PathCreator.h"

namespace sq::test {
namespace {

class NpcFollowPathTest : public WalkerFixture {
  protected:
    /// A path "Path" through the points and a path walker "Runner" on it; `volume` gives the
    /// walker a trigger sphere of that radius with its NpcTriggerCheck.
    void LoadRunner(const std::vector<Vec3>& points, int rule, float speed, float volume = 0.f,
                    const json& extra = json::array()) {
        json pts = json::array();
        for (const Vec3& p : points) pts.push_back(Vec(p));
        json components = json::array(
            {{{"type", "NpcFollowPath"},
              {"fields", {{"pathSource", "path"}, {"endOfPathRule", rule}, {"speed", speed}}}}});
        if (volume > 0.f) {
            components.push_back({{"type", "SphereCollider"},
                                  {"fields", {{"radius", volume}, {"isTrigger", true}}}});
            components.push_back(
                {{"type", "NpcTriggerCheck"}, {"fields", {{"_npcFollowPath", "runner"}}}});
        }
        json objects = json::array(
            {{{"id", "path"},
              {"name", "Path"},
              {"components",
               json::array({{{"type", "PathCreator"}, {"fields", {{"points", pts}}}}})}},
             {{"id", "runner"},
              {"name", "Runner"},
              {"rotation", Vec(Vec3(0.f, 30.f, 0.f))},
              {"components", components}}});
        for (const json& o : extra) objects.push_back(o);
        Load(objects);
    }
    NpcFollowPath& runner() {
        return *scene().FindByPath("/Runner")->GetComponent<NpcFollowPath>();
    }
    PathCreator& path() { return *scene().FindByPath("/Path")->GetComponent<PathCreator>(); }
    Vec3 RunnerAt() { return runner().transform().position(); }
};

TEST_F(NpcFollowPathTest, TheWalkerTravelsAtItsSpeedUnderItsRuleAndFacesAlongTheLoopedPath) {
    struct Case {
        const char* name;
        int rule;
        float x;  // after 12 units of travel on a 10-unit straight path along +X
    };
    const Case cases[] = {{"loop", 0, 2.f}, {"reverse", 1, 8.f}, {"stop", 2, 10.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRunner({Vec3(0.f), Vec3(10.f, 0.f, 0.f)}, c.rule, 5.f);
        const int frames = StepSeconds(2.4);
        const float travelled = 5.f * static_cast<float>(frames * step());
        EXPECT_NEAR(runner().distanceTravelled(), travelled, 1e-4f);
        const VertexPath& p = path().path();
        EXPECT_NEAR(Distance(RunnerAt(), p.GetPointAtDistance(
                                             travelled, static_cast<EndOfPathInstruction>(c.rule))),
                    0.f, 1e-5f);
        EXPECT_NEAR(RunnerAt().x, c.x, 1e-3f);
        // The heading reads the path as a loop: +X, also while the reverse rule runs back.
        EXPECT_NEAR(runner().transform().eulerAngles().y, 90.f, 1e-3f);
        scene().Destroy(runner().gameObject());
        scene().Destroy(path().gameObject());
        StepFrames(1);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(NpcFollowPathTest, AVerticalStretchOfPathKeepsTheWalkersFacing) {
    LoadRunner({Vec3(0.f), Vec3(0.f, 10.f, 0.f)}, 2, 2.f);
    const Quat before = runner().transform().rotation();
    StepSeconds(1.0);
    EXPECT_NEAR(RunnerAt().y, 2.f, 1e-3f);
    EXPECT_LT(AngleBetween(runner().transform().rotation(), before), 1e-3f);
}

TEST_F(NpcFollowPathTest, WhenThePathChangesTheWalkerGoesOnFromTheNearestPointOfTheNewOne) {
    LoadRunner({Vec3(0.f), Vec3(10.f, 0.f, 0.f)}, 2, 5.f);
    const int frames = StepSeconds(1.0);
    const float x = 5.f * static_cast<float>(frames * step());
    ASSERT_NEAR(RunnerAt().x, x, 1e-3f);
    path().SetPoints({Vec3(-5.f, 0.f, 0.f), Vec3(10.f, 0.f, 0.f)});
    EXPECT_NEAR(runner().distanceTravelled(), x + 5.f, 0.05f);  // the path's samples are 0.1 apart
    StepFrames(1);
    EXPECT_NEAR(RunnerAt().x, x + 5.f * static_cast<float>(step()), 0.05f);
}

TEST_F(NpcFollowPathTest, WithoutAPathTheWalkerStaysWhereItIs) {
    Load(json::array({{{"name", "Runner"},
                       {"position", Vec(Vec3(1.f, 2.f, 3.f))},
                       {"components", json::array({{{"type", "NpcFollowPath"}}})}}}));
    StepSeconds(1.0);
    EXPECT_EQ(RunnerAt(), Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(runner().distanceTravelled(), 0.f);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(NpcFollowPathTest, ThePlayerTouchingTheWalkerHoldsItAndLeavingLetsItWalkOnInTheSameFrame) {
    // The player stands on the path ahead; other colliders touching the volume change nothing.
    LoadRunner(
        {Vec3(0.f), Vec3(100.f, 0.f, 0.f)}, 0, 5.f, 1.f,
        json::array({{{"name", "Player"},
                      {"tag", "Player"},
                      {"position", Vec(Vec3(10.f, 0.f, 0.f))},
                      {"components",
                       json::array({{{"type", "SphereCollider"}, {"fields", {{"radius", 0.5}}}}})}},
                     {{"name", "Rock"},
                      {"position", Vec(Vec3(4.f, 0.f, 0.f))},
                      {"components", json::array({{{"type", "SphereCollider"},
                                                   {"fields", {{"radius", 0.5}}}}})}}}));
    StepSeconds(3.0);
    ASSERT_FALSE(runner().canMove());
    const Vec3 held = RunnerAt();
    // Stopped at its first physics step in reach: 1.5 units from the player, within one step.
    EXPECT_GT(held.x, 8.5f);
    EXPECT_LT(held.x, 8.5f + 5.f * 0.04f);
    StepSeconds(1.0);
    EXPECT_EQ(RunnerAt(), held);

    scene().FindByPath("/Player")->transform().SetPosition(Vec3(10.f, 0.f, 50.f));
    int frames = 0;
    while (!runner().canMove() && frames < 10) {
        StepFrames(1);
        ++frames;
    }
    ASSERT_TRUE(runner().canMove());
    EXPECT_GT(RunnerAt().x, held.x) << "walks on in the frame the player leaves";
    EXPECT_LE(frames, 2) << "the next physics step sees the player leave";
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(NpcFollowPathTest, AHoldingVolumeNeedsItsWalkerAndATriggerCollider) {
    struct Case {
        const char* components;
        const char* error;
    };
    const Case cases[] = {
        {R"([{"type": "SphereCollider", "fields": {"isTrigger": true}}, {"type": "NpcTriggerCheck"}])",
         "_npcFollowPath naming the path walker"},
        {R"([{"type": "NpcFollowPath"}, {"type": "SphereCollider"},
             {"type": "NpcTriggerCheck", "fields": {"_npcFollowPath": "v"}}])",
         "a collider with isTrigger on the same object"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(
            scene(), std::string(R"({"objects": [{"id": "v", "name": "Volume", "components": )") +
                         c.components + "}]}");
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sq::test
