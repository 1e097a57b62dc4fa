#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/core/Scene.h"

namespace sq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A 2 m trigger box at the origin and a 0.5 m sphere that touch while |x| < 1.5.
constexpr float kTouchX = 1.5f;
// The sphere moves this far per physics step (metres).
constexpr float kStepX = 0.1f;

class TriggerTest : public PhysicsFixture {};

TEST_F(TriggerTest, MovingThroughEntersAndExitsOnceOnBothSidesWithTheOtherCollider) {
    BoxCollider& zone = AddBox("Zone", Vec3(0.f), Vec3(2.f), true);
    // The start is half a step off the grid of touching distances. The ball passes -1.55 and -1.45
    // and later 1.45 and 1.55, never landing on ±1.5, so rounding error cannot move the enter or
    // exit to a neighbouring step.
    SphereCollider& ball = AddSphere("Ball", Vec3(-4.05f, 0.f, 0.f), 0.5f);
    ball.gameObject().AddComponent<StepMover>()->perStep = Vec3(kStepX, 0.f, 0.f);
    // Both probes watch the ball, so `watched` in each record is the ball's position at the time
    // of that call, even for calls the zone receives.
    Probe(zone.gameObject(), &ball.gameObject());
    Probe(ball.gameObject(), &ball.gameObject());
    // Components that are not shown get nothing.
    Probe(zone.gameObject()).SetEnabled(false);

    StepSeconds(2.0);  // 100 steps: the ball ends at x = 5.95

    // This has to be a fatal assertion, because the lines below index calls() up to element 2.
    ASSERT_THAT(CallTexts(), ElementsAre("enter Zone<-Ball(SphereCollider)", "enter Ball<-Zone(BoxCollider)",
                                         "exit Zone<-Ball(SphereCollider)", "exit Ball<-Zone(BoxCollider)"));
    EXPECT_EQ(calls()[0].other, &ball);
    EXPECT_EQ(calls()[1].other, &zone);
    // Enter at the first step the shapes touch, exit at the first step they no longer do.
    EXPECT_NEAR(calls()[0].watched.x, -kTouchX + 0.05f, 1e-4f);
    // Element 2 is the zone's exit. From -4.05, step 55 gives 1.45, still touching, and step 56
    // gives 1.55, which is the expected 1.5 + 0.05.
    EXPECT_NEAR(calls()[2].watched.x, kTouchX + 0.05f, 1e-4f);
    EXPECT_EQ(physics().triggerPairCount(), 0u);
    EXPECT_EQ(Errors(), 0) << LogText();
}

// What a trigger may touch is looked for among the colliders at rest and among those moving, one
// by one while few move and in a tree of their own while many do; a collider that sets off
// after resting joins the movers late. Each way the ball passing through must be found.
struct PassCase {
    const char* name;
    int crowd;          // other spheres moving every step, far from the zone
    bool setsOffLate;   // the ball rests for a second before it moves
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class TriggerPassTest : public TriggerTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TriggerPassTest, ABallPassingThroughIsFoundWhereverTheWorldKeepsIt) {
    const PassCase& c = GetParam();
    BoxCollider& zone = AddBox("Zone", Vec3(0.f), Vec3(2.f), true);
    SphereCollider& ball = AddSphere("Ball", Vec3(-4.05f, 0.f, 0.f), 0.5f);
    for (int i = 0; i < c.crowd; ++i) {
        SphereCollider& s = AddSphere("Crowd" + std::to_string(i),
                                      Vec3(static_cast<float>(i) * 1.5f - 75.f, 0.f, 30.f), 0.5f);
        s.gameObject().AddComponent<StepMover>()->perStep = Vec3(0.f, 0.f, 0.001f);
    }
    Probe(zone.gameObject(), &ball.gameObject());
    if (c.setsOffLate) StepSeconds(1.0);
    ball.gameObject().AddComponent<StepMover>()->perStep = Vec3(kStepX, 0.f, 0.f);

    StepSeconds(2.0);

    ASSERT_THAT(CallTexts(), ElementsAre("enter Zone<-Ball(SphereCollider)", "exit Zone<-Ball(SphereCollider)"));
    EXPECT_NEAR(calls()[0].watched.x, -kTouchX + 0.05f, 1e-4f);
    EXPECT_NEAR(calls()[1].watched.x, kTouchX + 0.05f, 1e-4f);
    EXPECT_EQ(Errors(), 0) << LogText();
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerPassTest,
                         ::testing::Values(PassCase{"Alone", 0, false}, PassCase{"AmongAFewMovers", 10, false},
                                           PassCase{"AmongAFlock", 100, false},
                                           PassCase{"SettingOffAlone", 0, true},
                                           PassCase{"SettingOffAmongAFew", 10, true},
                                           PassCase{"SettingOffAmongAFlock", 100, true}),
                         [](const ::testing::TestParamInfo<PassCase>& i) { return std::string(i.param.name); });

// The ground is far bigger than anything else and kept beside the tree of resting colliders.
TEST_F(TriggerTest, ATriggerOnTheGroundTouchesItUntilLifted) {
    AddGround();
    StepSeconds(1.0);  // the ground has settled
    BoxCollider& zone = AddBox("Zone", Vec3(20.f, 0.9f, -30.f), Vec3(2.f), true);
    Probe(zone.gameObject());
    StepSeconds(1.0);  // the zone settles too
    EXPECT_THAT(CallTexts(), ElementsAre("enter Zone<-Ground(BoxCollider)"));
    zone.transform().SetPosition(Vec3(20.f, 1.2f, -30.f));
    StepSeconds(0.1);
    EXPECT_THAT(CallTexts(), ElementsAre("enter Zone<-Ground(BoxCollider)", "exit Zone<-Ground(BoxCollider)"));
}

// Neither collider moves between steps, so their touch test is remembered; whatever changes one
// of them (a shape value, a move, on either side) must be seen at the next step.
TEST_F(TriggerTest, ATriggerAtRestSeesEveryChangeOfEitherSide) {
    BoxCollider& zone = AddBox("Zone", Vec3(0.f), Vec3(2.f), true);
    MeshCollider& floor = AddQuad("Floor", Vec3(-5.f, -1.2f, -5.f), Vec3(5.f, -1.2f, -5.f), Vec3(5.f, -1.2f, 5.f),
                                  Vec3(-5.f, -1.2f, 5.f));
    SphereCollider& ball = AddSphere("Ball", Vec3(1.4f, 0.f, 0.f), 0.5f);  // just touching
    Probe(zone.gameObject());
    struct Change {
        const char* what;
        std::function<void()> apply;
        const char* call;  // null: no call
    };
    const Change kChanges[] = {
        {"nothing", [] {}, nullptr},
        {"the box shrinks off the ball", [&] { zone.SetSize(Vec3(1.f)); }, "exit Zone<-Ball(SphereCollider)"},
        {"the ball grows into it", [&] { ball.SetRadius(1.f); }, "enter Zone<-Ball(SphereCollider)"},
        {"the ball moves away", [&] { ball.transform().SetPosition(Vec3(3.f, 0.f, 0.f)); },
         "exit Zone<-Ball(SphereCollider)"},
        {"the box moves onto it", [&] { zone.transform().SetPosition(Vec3(2.f, 0.f, 0.f)); },
         "enter Zone<-Ball(SphereCollider)"},
        {"the floor rises into the box", [&] { floor.transform().SetPosition(Vec3(0.f, 0.8f, 0.f)); },
         "enter Zone<-Floor(MeshCollider)"},
        {"the floor sinks again", [&] { floor.transform().SetPosition(Vec3(0.f)); }, "exit Zone<-Floor(MeshCollider)"},
    };
    StepSeconds(0.1);
    ASSERT_THAT(CallTexts(), ElementsAre("enter Zone<-Ball(SphereCollider)"));
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.what);
        const size_t before = calls().size();
        c.apply();
        StepSeconds(0.1);  // several steps: one call at most, at the first
        const std::vector<std::string> texts = CallTexts();
        if (!c.call) {
            EXPECT_EQ(texts.size(), before);
        } else {
            ASSERT_EQ(texts.size(), before + 1);
            EXPECT_EQ(texts.back(), c.call);
        }
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

// One row of the table: where the ball starts, an optional change to the world, and the total
// calls expected on both sides together. A touching pair counts 2, one enter for each object.
struct QuietCase {
    const char* name;
    Vec3 ballAt;
    std::function<void(PhysicsWorld&, BoxCollider& zone, SphereCollider& ball)> setup;
    size_t expectedCalls;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name where it
// would otherwise dump the struct's bytes.
void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class TriggerQuietTest : public TriggerTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(TriggerQuietTest, CallsOnlyForTouchingEnabledInteractingColliders) {
    const QuietCase& c = GetParam();
    BoxCollider& zone = AddBox("Zone", Vec3(0.f), Vec3(2.f), true);
    SphereCollider& ball = AddSphere("Ball", c.ballAt, 0.5f);
    Probe(zone.gameObject());
    Probe(ball.gameObject());
    // A null `setup` means the scene is used as built. It runs after the probes are attached but
    // before the first step, so the change is in force before contact is first tested.
    if (c.setup) c.setup(physics(), zone, ball);
    // Several frames are run so that a count of 2 also shows that staying in contact does not
    // repeat the enter.
    StepFrames(5);
    EXPECT_EQ(calls().size(), c.expectedCalls) << ::testing::PrintToString(CallTexts());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerQuietTest,
    ::testing::Values(
        QuietCase{"Touching", Vec3(1.2f, 0.f, 0.f), nullptr, 2},
        // Corner at (1, 1, 1): the centre is 0.43 from it (touching) or 0.61 (AABBs overlap only).
        QuietCase{"NearCornerTouching", Vec3(1.25f), nullptr, 2},
        QuietCase{"NearCornerApart", Vec3(1.35f), nullptr, 0},
        QuietCase{"BallDisabled", Vec3(1.2f, 0.f, 0.f),
                  [](PhysicsWorld&, BoxCollider&, SphereCollider& b) { b.SetEnabled(false); }, 0},
        QuietCase{"ZoneDisabled", Vec3(1.2f, 0.f, 0.f),
                  [](PhysicsWorld&, BoxCollider& z, SphereCollider&) { z.SetEnabled(false); }, 0},
        QuietCase{"BallInactive", Vec3(1.2f, 0.f, 0.f),
                  [](PhysicsWorld&, BoxCollider&, SphereCollider& b) { b.gameObject().SetActive(false); }, 0},
        QuietCase{"LayersDoNotInteract", Vec3(1.2f, 0.f, 0.f),
                  [](PhysicsWorld& w, BoxCollider& z, SphereCollider& b) {
                      z.gameObject().SetLayer(8);
                      b.gameObject().SetLayer(9);
                      // The layers are given in the opposite order to zone (8) and ball (9), yet
                      // neither side may be called, so the setting has to work both ways round.
                      w.SetLayerCollision(9, 8, false);
                  },
                  0},
        QuietCase{"OtherLayerPairsStillInteract", Vec3(1.2f, 0.f, 0.f),
                  [](PhysicsWorld& w, BoxCollider& z, SphereCollider&) {
                      z.gameObject().SetLayer(8);
                      // Only the zone was moved to layer 8. The ball keeps its default layer, so
                      // switching off the pair 8 and 9 must leave this contact alone.
                      w.SetLayerCollision(8, 9, false);
                  },
                  2},
        QuietCase{"TwoTriggersMeet", Vec3(1.2f, 0.f, 0.f),
                  [](PhysicsWorld&, BoxCollider&, SphereCollider& b) { b.isTrigger = true; }, 2}),
    [](const ::testing::TestParamInfo<QuietCase>& i) { return std::string(i.param.name); });

TEST_F(TriggerTest, DisablingOrDestroyingInsideDropsThePairWithoutExit) {
    BoxCollider& zone = AddBox("Zone", Vec3(0.f), Vec3(2.f), true);
    SphereCollider& ball = AddSphere("Ball", Vec3(0.5f, 0.f, 0.f), 0.5f);
    SphereCollider& other = AddSphere("Other", Vec3(-0.5f, 0.f, 0.f), 0.5f);
    Probe(zone.gameObject());
    Probe(ball.gameObject());
    StepFrames(3);
    // The third call is the ball's own. "Other" has no probe, so its side of the contact is not
    // recorded.
    ASSERT_EQ(calls().size(), 3u) << ::testing::PrintToString(CallTexts());  // zone gets two
    calls().clear();

    ball.SetEnabled(false);
    StepFrames(3);
    EXPECT_THAT(CallTexts(), IsEmpty());
    // Back on while still inside: a fresh enter.
    ball.SetEnabled(true);
    StepFrames(3);
    // Only the ball's pair enters again. "Other" stayed inside the whole time, so its pair was
    // kept and gives no second enter.
    EXPECT_THAT(CallTexts(), ElementsAre("enter Zone<-Ball(SphereCollider)", "enter Ball<-Zone(BoxCollider)"));
    calls().clear();

    scene().Destroy(other.gameObject());
    scene().Destroy(ball.gameObject());
    StepFrames(3);
    EXPECT_THAT(CallTexts(), IsEmpty());
    // The zone is still alive and enabled here, so an empty log together with a zero count shows
    // that both pairs were removed silently and not just left unreported.
    EXPECT_EQ(physics().triggerPairCount(), 0u);
}

TEST_F(TriggerTest, ACallThatDisablesTheNextPairCancelsItsCalls) {
    BoxCollider& zone = AddBox("Zone", Vec3(0.f), Vec3(2.f), true);
    SphereCollider& first = AddSphere("First", Vec3(0.5f, 0.f, 0.f), 0.5f);
    SphereCollider& second = AddSphere("Second", Vec3(-0.5f, 0.f, 0.f), 0.5f);
    // The callback runs while the enters are being delivered, when Second is overlapping too but
    // has not been reported. Disabling it must cancel both of its calls, while First still gets
    // the other half of its own pair.
    Probe(zone.gameObject()).onEnter = [&second](Collider&) { second.SetEnabled(false); };
    Probe(first.gameObject());
    Probe(second.gameObject());
    StepFrames(3);
    EXPECT_THAT(CallTexts(), ElementsAre("enter Zone<-First(SphereCollider)", "enter First<-Zone(BoxCollider)"));
}

TEST_F(TriggerTest, CharacterControllerWalkingInCounts) {
    AddGround();
    BoxCollider& zone = AddBox("Zone", Vec3(0.f, 1.f, 3.f), Vec3(2.f), true);
    CharacterController& cc = AddController("Player", Vec3(0.f, 0.05f, 0.f));
    Probe(zone.gameObject());
    Probe(cc.gameObject());
    // The zone spans z = 2 to 4. Sixty moves of 0.05 carry the player from z = 0 to about 3, so it
    // ends inside and no exit is expected. The downward part of each move keeps it pressed to the
    // ground.
    for (int i = 0; i < 60; ++i) {
        cc.Move(Vec3(0.f, -0.1f, 0.05f));
        StepFrames(1);
    }
    EXPECT_THAT(CallTexts(),
                ElementsAre("enter Zone<-Player(CharacterController)", "enter Player<-Zone(BoxCollider)"));
    EXPECT_EQ(calls()[0].other, &cc);
}

}  // namespace
}  // namespace sq::test
