#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MonsterScene.h"
#include "platform/math/MathExpect.h"
#include "platform/path/PathCreator.h"
#include "platform/path/VertexPath.h"
#include "world/monsters/ModelMonster.h"
#include "world/monsters/MonsterControll.h"
#include "support/Tolerances.h"

namespace sq {
namespace {

using test::VecNear;

// Positions along a straight sampled path, after a few float sums (scene units).
// Game seconds per frame: the 0.4 s resume delay is four frames and the 0.2 s turn two.
constexpr double kStep = 0.1;
// The monster's speed in these scenes: half a unit per frame.
constexpr float kSpeed = 5.f;

class MonsterControllTest : public test::MonsterScene {
protected:
    MonsterControllTest() { SetStep(kStep); }

    /// A monster on the path through `points`, the player at `player`; model, animator, target
    /// and movement on one object, as the meadow has them.
    void LoadMonster(const std::string& points, int rule = 0,
                     const std::string& player = "[5, 0, -10]", float yaw = 0.f) {
        Load(
            R"({"id": "path", "name": "Path", "components": [{"type": "PathCreator", "fields": {"points": )" +
            points + R"(}}]},
            {"id": "monster", "name": "Monster", "model": "models/monster.glb", "rotation": [0, )" +
            std::to_string(yaw) + R"(, 0], "components": [
                {"type": "Animator", "fields": {"controller": "anim/monster.anim.json"}},
                {"type": "ModelMonster", "fields": {"_animator": "monster"}},
                )" +
            Target() + R"(,
                {"type": "MonsterControll", "fields": {"pathSource": "path", "speed": )" +
            std::to_string(kSpeed) + R"(, "endOfPathRule": )" + std::to_string(rule) +
            R"(, "_typeObjectTarget": 2, "_modelMonster": "monster", "_targetObjects": ["monster"]}}]},
            )" +
            test::MonsterScene::Player(player));
    }
    MonsterControll& monster() { return Get<MonsterControll>("Monster"); }
    Transform& body() { return scene().Find("Monster")->transform(); }
    Animator& animator() { return Get<Animator>("Monster"); }
    /// The framing callback the monster handed its target object (the icon calls it).
    Callback<bool> framing() { return Get<TargetObject>("Monster").targetCamera(); }
};

TEST_F(MonsterControllTest, StopsWhileFramedTurnsToThePlayerAndResumesOnlyAfterAQuietDelay) {
    LoadMonster("[[0, 0, 0], [10, 0, 0]]");
    StepFrames(2);
    ASSERT_EQ(Errors(), 0) << LogText();
    EXPECT_TRUE(VecNear(body().position(), Vec3(1.f, 0.f, 0.f), test::kPosTolerance));
    EXPECT_EQ(Get<TargetObject>("Monster").typeOfThisObject(), TypeObjectTarget::monster);
    EXPECT_EQ(animator().currentStateName(), "Swim");
    const Callback<bool> frame = framing();
    ASSERT_TRUE(frame.Alive());

    frame(true);
    EXPECT_FALSE(monster().canMove());
    EXPECT_FALSE(animator().GetBool("Swim"));
    StepFrames(2);
    EXPECT_TRUE(VecNear(body().position(), Vec3(1.f, 0.f, 0.f), test::kPosTolerance));
    // Turned about the vertical only, towards the player at (5, 0, -10).
    EXPECT_TRUE(VecNear(body().forward(), Normalize(Vec3(4.f, 0.f, -10.f))));

    // Unlocked: swimming at once, but a lock within the delay keeps it from ever starting.
    frame(false);
    EXPECT_TRUE(animator().GetBool("Swim"));
    StepFrames(3);
    frame(true);
    StepFrames(2);
    EXPECT_FALSE(monster().canMove());
    EXPECT_TRUE(VecNear(body().position(), Vec3(1.f, 0.f, 0.f), test::kPosTolerance));

    frame(false);
    StepFrames(3);
    EXPECT_FALSE(monster().canMove());
    StepFrames(1);
    EXPECT_TRUE(monster().canMove()) << "0.4 s after the last unlock";
    EXPECT_TRUE(VecNear(body().position(), Vec3(1.f, 0.f, 0.f), test::kPosTolerance));
    StepFrames(1);
    EXPECT_TRUE(VecNear(body().position(), Vec3(1.5f, 0.f, 0.f), test::kPosTolerance));
    // Travelling again, it faces along the path, not the player.
    EXPECT_TRUE(VecNear(body().forward(), Vec3(1.f, 0.f, 0.f)));
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(MonsterControllTest, EndOfPathRulesPlaceItButItAlwaysFacesThePathsForward) {
    const struct {
        EndOfPathInstruction rule;
        int frames;
        Vec3 position;
    } cases[] = {
        {EndOfPathInstruction::Loop, 25, {2.5f, 0.f, 0.f}},    // 12.5 units: a lap and a quarter
        {EndOfPathInstruction::Reverse, 30, {5.f, 0.f, 0.f}},  // 15 units: half way back
        {EndOfPathInstruction::Stop, 30, {10.f, 0.f, 0.f}},    // held at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        for (SceneObject* o : std::vector<SceneObject*>(scene().roots())) scene().Destroy(*o);
        StepFrames(1);
        LoadMonster("[[0, 0, 0], [10, 0, 0]]", static_cast<int>(c.rule));
        StepFrames(c.frames);
        EXPECT_FLOAT_EQ(monster().distanceTravelled, kSpeed * static_cast<float>(kStep) * c.frames);
        EXPECT_TRUE(VecNear(body().position(), c.position, test::kPosTolerance));
        EXPECT_TRUE(VecNear(body().forward(), Vec3(1.f, 0.f, 0.f)));
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(MonsterControllTest, APathOfZeroLengthAnswersItsPointWithNoDirection) {
    const VertexPath point({Vec3(3.f, 1.f, 2.f)});
    for (EndOfPathInstruction rule :
         {EndOfPathInstruction::Loop, EndOfPathInstruction::Reverse, EndOfPathInstruction::Stop}) {
        EXPECT_EQ(point.GetPointAtDistance(7.f, rule), Vec3(3.f, 1.f, 2.f));
        EXPECT_EQ(point.GetDirectionAtDistance(7.f, rule), Vec3(0.f));
    }
}

TEST_F(MonsterControllTest, WithNoHorizontalHeadingItKeepsItsFacing) {
    const Quat start = FromEuler(Vec3(0.f, 30.f, 0.f));
    const struct {
        const char* what;
        const char* points;
        Vec3 position;  // after 4 frames
    } paths[] = {
        {"a path of one point", "[[3, 1, 2]]", {3.f, 1.f, 2.f}},
        {"a vertical path", "[[0, 0, 0], [0, 5, 0]]", {0.f, 2.f, 0.f}},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.what);
        for (SceneObject* o : std::vector<SceneObject*>(scene().roots())) scene().Destroy(*o);
        StepFrames(1);
        LoadMonster(p.points, 0, "[5, 0, -10]", 30.f);
        StepFrames(4);
        EXPECT_TRUE(VecNear(body().position(), p.position, test::kPosTolerance));
        EXPECT_TRUE(test::SameRotation(body().rotation(), start));
    }

    // Framed with the player straight overhead: no turn.
    for (SceneObject* o : std::vector<SceneObject*>(scene().roots())) scene().Destroy(*o);
    StepFrames(1);
    LoadMonster("[[0, 0, 0], [10, 0, 0]]", 0, "[1, 3, 0]");
    StepFrames(2);
    framing()(true);
    StepFrames(3);
    EXPECT_TRUE(VecNear(body().forward(), Vec3(1.f, 0.f, 0.f)));
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(MonsterControllTest, AnEditedPathIsJoinedWhereTheMonsterStands) {
    LoadMonster("[[0, 0, 0], [10, 0, 0]]");
    StepFrames(2);
    // Moved two units sideways: the nearest point of the new path is 1 unit along it.
    ASSERT_TRUE(Get<PathCreator>("Path").SetPoints({Vec3(0.f, 0.f, 2.f), Vec3(10.f, 0.f, 2.f)}));
    EXPECT_NEAR(monster().distanceTravelled, 1.f, test::kPosTolerance);
    StepFrames(1);
    EXPECT_TRUE(VecNear(body().position(), Vec3(1.5f, 0.f, 2.f), test::kPosTolerance));
}

TEST_F(MonsterControllTest, ValuesOutOfRangeAreLoadErrors) {
    const struct {
        const char* component;
        const char* field;  // named in the message
    } cases[] = {
        {R"({"type": "MonsterControll", "fields": {"endOfPathRule": 3}})", "endOfPathRule"},
        {R"({"type": "LightController", "fields": {"_duration": -1}})", "_duration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string error = test::LoadError(
            scene(),
            std::string(R"({"objects": [{"name": "Bad", "components": [)") + c.component + "]}]}");
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
    EXPECT_EQ(scene().Find("Bad"), nullptr) << "nothing half-loaded";
}

}  // namespace
}  // namespace sq
