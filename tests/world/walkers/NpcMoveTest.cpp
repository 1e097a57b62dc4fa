// The waypoint walker and its route: the order the waypoints are handed out and walked in, the
// route's start never undoing the walker's settings, short and empty routes, reaching a waypoint,
// one walking and turning step, and a waypoint straight above.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WalkerScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace sq::test {
namespace {

// The square the walkers walk: 4 units a side, starting at the origin.
const std::vector<Vec3> kSquare = {Vec3(0.f), Vec3(4.f, 0.f, 0.f), Vec3(4.f, 0.f, 4.f),
                                   Vec3(0.f, 0.f, 4.f)};

// The first n corners of the square; n must lie between 0 and 4, or the range runs past the list.
std::vector<Vec3> Points(int n) {
    return std::vector<Vec3>(kSquare.begin(), kSquare.begin() + n);
}

// Adds nothing to the walker fixture, but gives these tests their own suite name and the
// parameterized suite below a base.
class NpcMoveTest : public WalkerFixture {};

// Asks the route directly, with no walker, so a wrong order here can't be blamed on walking.
TEST_F(NpcMoveTest, TheRouteHandsOutIndicesByLoopAndDirectionAndNeverLeavesTheList) {
    struct Case {
        int waypoints;
        bool loop;
        bool forward;
        // One call is made per entry, so the length of the list also sets how many waypoints are
        // asked for.
        std::vector<int> indices;  // -1: no waypoint handed out
    };
    // The index moves before a waypoint is handed out, so four waypoints in a forward loop begin
    // with 1, not 0. A backward loop wraps from 0 to 3 on the first call. Without a loop the
    // direction flips at either end, giving 3, 2 rather than 3, 3, and a single waypoint keeps
    // answering 0.
    const Case cases[] = {
        {4, true, true, {1, 2, 3, 0, 1}},
        {4, true, false, {3, 2, 1, 0, 3}},
        {4, false, true, {1, 2, 3, 2, 1, 0, 1}},
        {4, false, false, {1, 2, 3, 2, 1, 0, 1}},  // turns at index 0 at once
        {2, false, true, {1, 0, 1, 0}},
        {1, false, true, {0, 0, 0}},
        {1, false, false, {0, 0, 0}},
        {1, true, false, {0, 0}},
        {0, true, true, {-1, -1}},
        {0, false, false, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.waypoints) + (c.loop ? " loop" : " back and forth") +
                     (c.forward ? " forward" : " backward"));
        Load(json::array({Route(Points(c.waypoints))}));
        NPCMovePath& path = route();
        path.SettingWaypoint(c.loop, c.forward);
        std::vector<int> got;
        for (size_t i = 0; i < c.indices.size(); ++i) {
            SceneObject* w = path.GetPostTargetNPC();
            // An empty route answers null, recorded as -1 so that it can't be mistaken for index
            // 0.
            got.push_back(w ? path.currentWaypointIndex() : -1);
            if (w) {
                // Ties the object to the index: a route that counted correctly but returned
                // another waypoint would fail here.
                EXPECT_EQ(w->name(), "W" + std::to_string(path.currentWaypointIndex()));
            }
        }
        EXPECT_EQ(got, c.indices);
        scene().Destroy(path.gameObject());
        StepFrames(1);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

// Scene order decides whose first frame runs first; the route's start must come first anyway.
enum class Order { RouteFirst, WalkerFirst, RouteShownLater };

// One combination of settings and scene order with the target names expected from it. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct OrderCase {
    const char* name;
    bool loop;
    bool forward;
    Order order;
    std::vector<std::string> targets;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OrderCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class WaypointOrderTest : public NpcMoveTest, public ::testing::WithParamInterface<OrderCase> {};

// The walker passes its loop and direction settings to the route, whichever of the two objects
// comes first in the scene. If the route's own start ran after that and reset them, the backward
// cases would go wrong.
TEST_P(WaypointOrderTest, TheWalkerWalksTheWaypointsInTheOrderItsSettingsGiveInAnySceneOrder) {
    const OrderCase& c = GetParam();
    // The walker stands on W0 at the start, so the first target is one of its neighbours on the
    // square.
    const json walkerObject = Walker(kSquare[0], c.loop, c.forward);
    const json routeObject = Route(kSquare, c.order != Order::RouteShownLater);
    Load(c.order == Order::RouteFirst ? json::array({routeObject, walkerObject})
                                      : json::array({walkerObject, routeObject}));
    // Here the walker runs five frames while the route is still switched off, and must follow its
    // own settings once the route appears.
    if (c.order == Order::RouteShownLater) {
        StepFrames(5);
        scene().FindByPath("/Route")->SetActive(true);
    }
    EXPECT_EQ(Targets(c.targets.size()), c.targets);
    // The waypoints all lie at height 0, and walking among them must not let the walker drift up
    // or down.
    EXPECT_FLOAT_EQ(walker().transform().position().y, 0.f);
    EXPECT_EQ(Errors(), 0) << LogText();
}

const std::vector<std::string> kLoopForward = {"W1", "W2", "W3", "W0", "W1", "W2"};
const std::vector<std::string> kLoopBackward = {"W3", "W2", "W1", "W0", "W3", "W2"};
// Serves both directions: going backward from index 0 turns round at once, so the walk is the same
// as going forward.
const std::vector<std::string> kBackAndForth = {"W1", "W2", "W3", "W2", "W1", "W0", "W1"};

// The late route is tested with the backward loop because its first target, W3, differs from the
// W1 that the other settings start with. Lost settings would therefore show at the first waypoint.
INSTANTIATE_TEST_SUITE_P(
    Settings, WaypointOrderTest,
    ::testing::Values(
        OrderCase{"LoopForward_RouteFirst", true, true, Order::RouteFirst, kLoopForward},
        OrderCase{"LoopForward_WalkerFirst", true, true, Order::WalkerFirst, kLoopForward},
        OrderCase{"LoopBackward_RouteFirst", true, false, Order::RouteFirst, kLoopBackward},
        OrderCase{"LoopBackward_WalkerFirst", true, false, Order::WalkerFirst, kLoopBackward},
        OrderCase{"LoopBackward_RouteShownLater", true, false, Order::RouteShownLater,
                  kLoopBackward},
        OrderCase{"BackAndForthForward_RouteFirst", false, true, Order::RouteFirst, kBackAndForth},
        OrderCase{"BackAndForthForward_WalkerFirst", false, true, Order::WalkerFirst,
                  kBackAndForth},
        OrderCase{"BackAndForthBackward_RouteFirst", false, false, Order::RouteFirst,
                  kBackAndForth},
        OrderCase{"BackAndForthBackward_WalkerFirst", false, false, Order::WalkerFirst,
                  kBackAndForth}),
    [](const ::testing::TestParamInfo<OrderCase>& p) { return std::string(p.param.name); });

// On reaching its waypoint the walker asks for the next one and gets the same one back, with or
// without a loop. It must settle there rather than lose its target or wander off.
TEST_F(NpcMoveTest, OnAOneWaypointRouteTheWalkerWalksToItAndStaysThere) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "back and forth");
        Load(json::array({Route({Vec3(3.f, 0.f, 0.f)}), Walker(Vec3(0.f), loop, true)}));
        StepSeconds(2.0);
        EXPECT_EQ(Target(), "W0");
        EXPECT_EQ(route().currentWaypointIndex(), 0);
        // The walker stops once it is within reach, not on the point itself, so the squared
        // distance is compared with the walker's own limit.
        EXPECT_LE(SqrMagnitude(walker().transform().position() - Vec3(3.f, 0.f, 0.f)),
                  NpcMove::kReachedSqrDistance);
        scene().Destroy(walker().gameObject());
        scene().Destroy(route().gameObject());
        StepFrames(1);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

// Covers two ways of having nowhere to go: a route with no waypoints, and a walker that names no
// route at all. Positions are compared exactly, so even a tiny step would fail.
TEST_F(NpcMoveTest, AWalkerWithAnEmptyRouteOrNoneHasNoTargetAndStandsStill) {
    Load(json::array({Route({}),
                      Walker(Vec3(1.f, 0.f, 2.f), false, true),
                      {{"name", "Loner"},
                       {"position", Vec(Vec3(5.f, 0.f, 5.f))},
                       {"components", json::array({{{"type", "NpcMove"}}})}}}));
    StepSeconds(1.0);
    EXPECT_EQ(Target(), "none");
    EXPECT_EQ(walker().transform().position(), Vec3(1.f, 0.f, 2.f));
    const NpcMove& loner = *scene().FindByPath("/Loner")->GetComponent<NpcMove>();
    EXPECT_EQ(loner.posTarget(), nullptr);
    EXPECT_EQ(loner.transform().position(), Vec3(5.f, 0.f, 5.f));
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(NpcMoveTest, WithinReachTheWalkerTakesTheNextWaypointWithoutAStep) {
    struct Case {
        Vec3 offset;  // from its waypoint
        bool switches;
    };
    // The offsets are sums of powers of two, so 0.25 + 0.25 is exactly 0.5 and the first two cases
    // really test that the limit itself counts as reached. The other two give 0.25 + 0.5625 =
    // 0.8125, just outside.
    const Case cases[] = {
        {Vec3(0.5f, 0.f, 0.5f), true},    // squared distance exactly 0.5
        {Vec3(0.f, 0.5f, 0.5f), true},    // height counts too
        {Vec3(0.5f, 0.f, 0.75f), false},  // 0.8125
        {Vec3(0.f, 0.75f, 0.5f), false},
    };
    // The other waypoint lies far away at (-10, 0, 0), so the walker can't be within reach of
    // both.
    const Vec3 w1(10.f, 0.f, 10.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.offset));
        Load(json::array({Route({Vec3(-10.f, 0.f, 0.f), w1}), Walker(w1 + c.offset, true, true)}));
        StepFrames(1);  // first frame: W1 is the target; then the update
        const Vec3 p = walker().transform().position();
        if (c.switches) {
            EXPECT_EQ(Target(), "W0");
            // Taking the next waypoint uses up the update: the walker has a new target but hasn't
            // moved towards it yet.
            EXPECT_EQ(p, w1 + c.offset);
        } else {
            EXPECT_EQ(Target(), "W1");
            EXPECT_NE(p, w1 + c.offset);
        }
        scene().Destroy(walker().gameObject());
        scene().Destroy(route().gameObject());
        StepFrames(1);
    }
}

// The direction is normalized with its height included, and only then is the height dropped from
// the move. A target at (10, 5, 0) gives x = 10 / 11.18 = 0.894, so the walker covers about 89% of
// the level distance.
TEST_F(NpcMoveTest, OneStepMovesFlatAtTheSpeedAndTurnsASixthOfTheWayAtSixtyFramesPerSecond) {
    struct Case {
        const char* name;
        Vec3 target;
        float timeScale;
    };
    const Case cases[] = {
        {"level", Vec3(10.f, 0.f, 0.f), 1.f},
        {"above: slower, and the height stays", Vec3(10.f, 5.f, 0.f), 1.f},
        {"half time scale", Vec3(10.f, 0.f, 0.f), 0.5f},
    };
    constexpr float kSpeed = 3.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(json::array(
            {Route({Vec3(-50.f, 0.f, 0.f), c.target}), Walker(Vec3(0.f), true, true, kSpeed)}));
        // Set before the only frame stepped, so that frame's movement and turn are both scaled.
        time().SetTimeScale(c.timeScale);
        StepFrames(1);
        const float dt = static_cast<float>(step()) * c.timeScale;
        const Vec3 dir = Normalize(c.target);
        const Vec3 p = walker().transform().position();
        EXPECT_NEAR(p.x, dir.x * kSpeed * dt, 1e-6f);
        // Exact, unlike x and z: the height must not be touched at all, even with the target 5
        // units up.
        EXPECT_EQ(p.y, 0.f);
        EXPECT_NEAR(p.z, 0.f, 1e-6f);
        // Facing +X from +Z is a 90 degree turn; one frame makes dt * 10 of it.
        EXPECT_NEAR(walker().transform().eulerAngles().y, 90.f * dt * NpcMove::kTurnRate, 1e-3f);
        scene().Destroy(walker().gameObject());
        scene().Destroy(route().gameObject());
        // The clock outlives the case, so the scale is put back before the next one loads.
        time().SetTimeScale(1.f);
        StepFrames(1);
    }
}

// The waypoint is 3 units up, a squared distance of 9, so it is never reached and stays the
// target. With no horizontal part there is nothing to walk along and no heading to turn to, so the
// 30 degree yaw must survive.
TEST_F(NpcMoveTest, AWaypointStraightAboveLeavesTheWalkerWhereAndHowItStands) {
    const Vec3 start(2.f, 0.f, 1.f);
    const Vec3 euler(0.f, 30.f, 0.f);
    Load(json::array(
        {Route({Vec3(0.f), start + Vec3(0.f, 3.f, 0.f)}), Walker(start, true, true, 5.f, euler)}));
    const Quat before = walker().transform().rotation();
    StepSeconds(1.0);
    EXPECT_EQ(Target(), "W1");
    EXPECT_EQ(walker().transform().position(), start);
    EXPECT_LT(AngleBetween(walker().transform().rotation(), before), 1e-3f);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(NpcMoveTest, TheWaypointWalkerNeverStopsForThePlayer) {
    // The player stands on the walker's way and the walker's trigger volume passes through it.
    Load(json::array({Route({Vec3(-20.f, 0.f, 0.f), Vec3(20.f, 0.f, 0.f)}),
                      Walker(Vec3(0.f), true, true, 2.f),
                      {{"name", "Player"},
                       {"tag", "Player"},
                       {"position", Vec(Vec3(1.f, 0.f, 0.f))},
                       {"components", json::array({{{"type", "SphereCollider"},
                                                    {"fields", {{"radius", 0.5}}}}})}}}));
    auto* volume = walker().gameObject().AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->SetRadius(1.f);
    float lastX = walker().transform().position().x;
    for (int f = 0; f < 120; ++f) {
        StepFrames(1);
        const float x = walker().transform().position().x;
        EXPECT_GT(x, lastX) << "frame " << f;
        lastX = x;
        if (f == 10) {
            ASSERT_EQ(scene().GetSystem<PhysicsWorld>()->triggerPairCount(), 1u)
                << "touching the player";
        }
    }
    EXPECT_GT(lastX, 2.5f) << "walked through the player";
}

// The null entry must stop the load with a message that gives its index, so a gap in a long list
// can be found.
TEST_F(NpcMoveTest, ARouteWithAnUnsetWaypointIsRefusedAtLoad) {
    const std::string error = LoadError(scene(), R"({"objects": [{"name": "Route", "components": [
        {"type": "NPCMovePath", "fields": {"waypoints": [null]}}]}]})");
    EXPECT_NE(error.find("waypoints[0] naming a waypoint object"), std::string::npos) << error;
}

}  // namespace
}  // namespace sq::test
