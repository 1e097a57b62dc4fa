// End to end on the scene tools/scenegen/birdskit.py writes: a flock on tilted ground, a player
// collider walked in and out of the zone's trigger through the physics, the feeding spot.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "BirdScene.h"
#include "platform/math/MathPrint.h"
#include "platform/render/Camera.h"

namespace sq {
namespace {

// The numbers of birdskit.py: its test ground and the flock's layout.
float TestGround(float x, float z) { return 0.2f + 0.06f * x - 0.04f * z; }
constexpr int kFlockSize = 8;
constexpr float kHeightFly = 9.f;
constexpr float kShadowLift = 0.04f;
const Vec3 kZoneCentre(6.f, 0.f, -4.f);
const Vec3 kPlayerStart(6.f, 0.f, -20.f);
// Metres a landed bird may sit off the ground: the scene rounds its numbers to millimetres.
constexpr float kGroundTolerance = 0.01f;
// The exit is seen at the first physics step after the move: up to two frames later.
constexpr double kTriggerLatency = 0.05;

class BirdFieldTest : public test::BirdFixture {
protected:
    BirdFieldTest() {
        std::ifstream in(SQ_BIRD_TEST_SCENE);
        std::stringstream text;
        text << in.rdbuf();
        SceneLoader(root_).LoadText(scene(), text.str(), "bird_field.json");
    }
    // Birds are named Bird<i> there too: bird(i) finds them.
    Bird& FieldBird(int i) { return bird(i); }
    GridZone& Grid() { return *scene().Find("BirdZone")->FindChild("Grid")->GetComponent<GridZone>(); }
    void PlayerTo(Vec3 at) {
        scene().Find("Player")->transform().SetPosition(Vec3(at.x, TestGround(at.x, at.z), at.z));
    }
    void ExpectOnTheGround() {
        for (int i = 0; i < kFlockSize; ++i) {
            const Vec3 p = FieldBird(i).transform().position();
            EXPECT_NEAR(p.y, TestGround(p.x, p.z) + kShadowLift, kGroundTolerance) << "bird " << i << " at " << p;
        }
    }
    // Seconds from now until bird 0 and bird 1 are called back.
    std::pair<double, double> WatchFirstTwoCalls(double within) {
        const double start = time().time();
        double first = -1.0, second = -1.0;
        StepUntil(
            [&] {
                if (first < 0 && FieldBird(0).currentState() == &FieldBird(0).birdFlyDow) first = time().time() - start;
                if (second < 0 && FieldBird(1).currentState() == &FieldBird(1).birdFlyDow) second = time().time() - start;
                return second >= 0;
            },
            within);
        return {first, second};
    }
};

TEST_F(BirdFieldTest, TheFlockFleesTheWalkingPlayerAndComesBackFasterForFood) {
    StepFrames(2);
    ASSERT_TRUE(AllIn(kFlockSize, &Bird::birdEat)) << LogText();
    ExpectOnTheGround();

    PlayerTo(kZoneCentre);
    ASSERT_TRUE(StepUntil([&] { return AllIn(kFlockSize, &Bird::birdFlyUp); }, 0.2)) << "the trigger saw the player";
    StepSeconds(3.5);
    for (int i = 0; i < kFlockSize; ++i) {
        SCOPED_TRACE(i);
        Bird& b = FieldBird(i);
        EXPECT_EQ(b.transform().localPosition(), Grid().cellCenters[static_cast<size_t>(i)].pos + Vec3(0.f, kHeightFly, 0.f));
        EXPECT_FALSE(b.GetTargetObject().enabled());
        EXPECT_EQ(b.gameObject().GetComponent<Animator>()->currentStateName(), "Fly");
    }

    PlayerTo(kPlayerStart);
    const auto slow = WatchFirstTwoCalls(11.0);
    EXPECT_NEAR(slow.first, 5.0, kTriggerLatency);
    EXPECT_NEAR(slow.second - slow.first, 5.0, 1e-6);
    ASSERT_TRUE(StepUntil([&] { return AllIn(kFlockSize, &Bird::birdEat); }, 5.0 * kFlockSize + 4.0));
    ExpectOnTheGround();

    PosPutFood& spot = *scene().Find("FeedingSpot")->GetComponent<PosPutFood>();
    EXPECT_EQ(spot.gameObject().tag(), "PosPutFood");
    for (const auto& food : spot.foodObjects()) EXPECT_FALSE(food->activeInHierarchy());
    spot.ShowFood();  // what the "Food!" button does
    for (const auto& food : spot.foodObjects()) EXPECT_TRUE(food->activeInHierarchy());

    PlayerTo(kZoneCentre);
    ASSERT_TRUE(StepUntil([&] { return AllIn(kFlockSize, &Bird::birdFlyUp); }, 0.2));
    StepSeconds(3.5);
    PlayerTo(kPlayerStart);
    const auto quick = WatchFirstTwoCalls(3.0);
    EXPECT_NEAR(quick.first, 1.0, kTriggerLatency);
    EXPECT_NEAR(quick.second - quick.first, 1.0, 1e-6);
    ASSERT_TRUE(StepUntil([&] { return AllIn(kFlockSize, &Bird::birdEat); }, 1.0 * kFlockSize + 4.0));
    ExpectOnTheGround();
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(BirdFieldTest, ALandedBirdCanBePhotographedThroughTheZonesVolume) {
    StepFrames(2);
    // The bird nearest a camera looking along +x from outside the zone: no other bird is in the way.
    int nearest = 0;
    for (int i = 1; i < kFlockSize; ++i) {
        if (FieldBird(i).transform().position().x < FieldBird(nearest).transform().position().x) nearest = i;
    }
    const Bird& b = FieldBird(nearest);
    const Vec3 aim = b.GetTargetObject().posTarget()->transform().position();
    Camera& camera = *b.GetTargetObject().mainCamera();
    camera.transform().SetPosition(Vec3(kZoneCentre.x - 16.f, aim.y, aim.z));
    camera.transform().SetEulerAngles(Vec3(0.f, 90.f, 0.f));
    StepFrames(1);
    EXPECT_TRUE(b.GetTargetObject().IsVisibleToCamera(aim)) << "the ray crosses the zone's trigger on its way";
}

}  // namespace
}  // namespace sq
