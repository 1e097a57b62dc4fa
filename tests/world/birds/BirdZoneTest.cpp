// The zone: placing the flock, sending it up when the player walks in and calling the birds back
// one at a time when the player walks out, food, and content that would read past its lists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BirdScene.h"

namespace sq {
namespace {

// Game seconds compared after sums of 1/60 s steps.
constexpr double kTimeTolerance = 1e-6;

// Plays the zone's trigger events against whole flocks and times what the birds do. A typical test
// loads a scene, steps one frame so that the birds are placed, gets them hovering with Flee,
// starts the return with Exit and follows it with WatchReturns. That order matters: Flee needs
// birds that have had their first frame, and WatchReturns counts from the moment it is called, so
// it has to follow the exit directly.
class BirdZoneTest : public test::BirdFixture {
protected:
    // The flock up and hovering, with the player inside.
    void Flee(int birds) {
        // Needs at least one bird, since the climb time is read from bird 0. A failed ASSERT here
        // leaves only this helper; the calling test carries on.
        Enter();
        ASSERT_TRUE(StepUntil([&] { return AllIn(birds, &Bird::birdFlyUp); }, 0.1));
        StepSeconds(bird(0).durationUp + 0.1);
    }

    // Game times, from the exit, at which each bird was sent down and at which it landed.
    struct Returns {
        std::vector<double> called, landed;
    };
    // Samples the states after each frame and keeps the first time each bird is seen descending
    // and the first time it is seen eating; -1 means it was not seen within `seconds`. A bird
    // already on the ground would count as landed on the first frame, so the birds should be in
    // the air when this starts.
    Returns WatchReturns(int birds, double seconds) {
        Returns r;
        r.called.assign(static_cast<size_t>(birds), -1.0);
        r.landed.assign(static_cast<size_t>(birds), -1.0);
        const double exit = time().time();
        for (int k = 0; k < static_cast<int>(seconds / step()); ++k) {
            StepFrames(1);
            for (int i = 0; i < birds; ++i) {
                const auto* s = bird(i).currentState();
                const size_t n = static_cast<size_t>(i);
                if (s == &bird(i).birdFlyDow && r.called[n] < 0) r.called[n] = time().time() - exit;
                if (s == &bird(i).birdEat && r.landed[n] < 0) r.landed[n] = time().time() - exit;
            }
        }
        return r;
    }
};

// The flock stands away from the world origin, so comparing local positions shows that cells are
// relative to the birds' parent. Bird i is expected on cell i of the grid's current order. The
// angles are read back from a rotation and need a tolerance, while the position is compared
// exactly.
TEST_F(BirdZoneTest, AtTheStartEveryBirdEatsOnItsCellWithAWholeDegreeHeading) {
    test::FlockOptions o;
    o.birds = 3;
    Load(o);
    StepFrames(1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Bird& b = bird(i);
        EXPECT_EQ(b.transform().localPosition(), grid().cellCenters[static_cast<size_t>(i)].pos);
        const Vec3 e = b.transform().eulerAngles();
        EXPECT_NEAR(e.x, 0.f, 1e-3f);
        EXPECT_NEAR(e.z, 0.f, 1e-3f);
        EXPECT_NEAR(e.y, std::round(e.y), 1e-3f);
        EXPECT_EQ(b.currentState(), &b.birdEat);
        EXPECT_TRUE(b.GetTargetObject().enabled());
        EXPECT_FALSE(Flying(b));
    }
}

TEST_F(BirdZoneTest, WalkingInSendsEveryBirdUpAboveACellOfANewShuffle) {
    test::FlockOptions o;
    o.birds = 3;
    o.zoneFields = {{"_heightFly", 7.5}};
    Load(o);
    StepFrames(1);
    Enter();
    // Deferred to the scheduled calls: nothing moves inside the trigger call.
    EXPECT_EQ(bird(0).currentState(), &bird(0).birdEat);
    Flee(3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Read after the flight because the targets are expected to follow the order the grid has
        // by then. A cell at (2, 0, 4) gives a target of (2, 7.5, 4).
        const Vec3 cell = grid().cellCenters[static_cast<size_t>(i)].pos;
        EXPECT_EQ(bird(i).GetPosTarget(), cell + Vec3(0.f, 7.5f, 0.f));
        EXPECT_EQ(bird(i).transform().localPosition(), bird(i).GetPosTarget());
        EXPECT_FALSE(bird(i).GetTargetObject().enabled());
    }
    EXPECT_FALSE(zone().IsScheduled("CallBird"));
    EXPECT_FALSE(zone().IsScheduled("AllBirlFly"));
}

TEST_F(BirdZoneTest, BirdsComeBackOneAtATimeSlowlyWithoutFoodAndQuicklyWithIt) {
    struct Case {
        const char* what;
        bool foodBeforeExit;
        bool foodAfterExit;
        std::vector<double> called;  // seconds after the exit; each lands durationDown (3 s) later
    };
    // At 5 s apart each bird lands 2 s before the next is called: calls at 5, 10 and 15 s,
    // landings at 8, 13 and 18 s. At 1 s apart the descents overlap, with landings at 4, 5 and 6
    // s. The 20 s watched below cover the slowest case.
    const Case cases[] = {
        {"no food: every 5 s", false, false, {5, 10, 15}},
        {"food put out first: every 1 s", true, false, {1, 2, 3}},
        {"food put out after leaving: the interval was fixed at the exit", false, true, {5, 10, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FlockOptions o;
        o.birds = 3;
        o.feeder = true;
        Load(o);
        StepFrames(1);
        PosPutFood& feeder = *scene().Find("FeedingSpot")->GetComponent<PosPutFood>();
        Flee(3);
        // The two ShowFood calls sit on either side of Exit because only food shown before it may
        // shorten the interval.
        if (c.foodBeforeExit) feeder.ShowFood();
        Exit();
        if (c.foodAfterExit) feeder.ShowFood();
        const Returns r = WatchReturns(3, 20.0);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(r.called[i], c.called[i], kTimeTolerance);
            EXPECT_NEAR(r.landed[i], c.called[i] + 3.0, kTimeTolerance);
            EXPECT_EQ(bird(static_cast<int>(i)).transform().localPosition(), grid().cellCenters[i].pos);
            EXPECT_TRUE(bird(static_cast<int>(i)).GetTargetObject().enabled());
        }
        EXPECT_EQ(zone().birdsCountCurrent(), 3);
        EXPECT_FALSE(zone().IsScheduled("CallBird")) << "nothing left to call";
        // The pieces are loaded inactive, so they stay hidden without ShowFood; once shown they
        // must still be there after the whole flock has landed.
        const bool food = c.foodBeforeExit || c.foodAfterExit;
        EXPECT_EQ(feeder._isActive, food);
        EXPECT_EQ(zone().birdFood(), food);
        for (const auto& piece : feeder.foodObjects()) EXPECT_EQ(piece->activeSelf(), food);
        // Each case loads objects with the same names and the fixture finds them by name, so the
        // old scene has to go before the next Load. The loop runs over a copy of the roots, so it
        // doesn't depend on the list staying unchanged during Destroy.
        for (SceneObject* root : std::vector<SceneObject*>(scene().roots())) scene().Destroy(*root);
        StepFrames(1);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(BirdZoneTest, WalkingBackInSendsTheLandedBirdsUpToAndTheNextExitStartsWithBirdZero) {
    test::FlockOptions o;
    o.birds = 3;
    Load(o);
    StepFrames(1);
    Flee(3);
    Exit();
    // Bird 0 is called at 5 s and lands at 8 s, while bird 1 is not due until 10 s. The player
    // therefore comes back with one bird on the ground and two still hovering.
    ASSERT_TRUE(StepUntil([&] { return bird(0).currentState() == &bird(0).birdEat; }, 9.0));
    Enter();
    StepFrames(2);
    EXPECT_TRUE(AllIn(3, &Bird::birdFlyUp));
    EXPECT_EQ(zone().birdsCountCurrent(), 0);
    StepSeconds(3.5);
    Exit();
    // The count has to restart from zero for bird 0 to be called first again, at 5 s, and bird 2
    // at 15 s. Only the calls are checked, so the 16 s end before bird 2 would land at 18 s.
    const Returns r = WatchReturns(3, 16.0);
    EXPECT_NEAR(r.called[0], 5.0, kTimeTolerance);
    EXPECT_NEAR(r.called[2], 15.0, kTimeTolerance);
}

TEST_F(BirdZoneTest, AnotherColliderOfThePlayerKeepsTheBirdsAwayUntilItLeavesToo) {
    test::FlockOptions o;
    o.birds = 2;
    Load(o);
    // A child object with the player's tag gives the zone a second collider to keep track of. The
    // stranger has no such tag, so its entry and exit must not change whether the player counts as
    // inside.
    SceneObject& reach = scene().CreateObject("PlayerReach", scene().Find("Player"));
    reach.SetTag("Player");
    auto* trigger = reach.AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    SceneObject& stranger = scene().CreateObject("Stranger");
    auto* strangerBody = stranger.AddComponent<SphereCollider>();
    StepFrames(1);
    Flee(2);
    zone().OnTriggerEnter(*trigger);
    zone().OnTriggerEnter(*strangerBody);
    zone().OnTriggerExit(*strangerBody);  // not the player: ignored both ways
    Exit();
    EXPECT_FALSE(zone().IsScheduled("CallBird"));
    // Longer than the 5 s before a first call, so a return wrongly started by the first collider's
    // exit would show. The times below count from the second collider's exit instead.
    StepSeconds(8.0);
    EXPECT_TRUE(AllIn(2, &Bird::birdFlyUp));
    zone().OnTriggerExit(*trigger);
    const Returns r = WatchReturns(2, 11.0);
    EXPECT_NEAR(r.called[0], 5.0, kTimeTolerance);
    EXPECT_NEAR(r.called[1], 10.0, kTimeTolerance);
}

TEST_F(BirdZoneTest, MoreBirdsThanCellsShareCellsWithOneWarning) {
    test::FlockOptions o;
    o.birds = 5;
    o.gridX = 2;
    o.gridY = 1;
    Load(o);
    StepFrames(1);
    EXPECT_EQ(Warnings("5 birds on 2 grid cells"), 1) << LogText();
    // With two cells, birds 0, 2 and 4 share the first and birds 1 and 3 the second. The cells are
    // read afresh at each use, so the check also holds after a shuffle.
    auto onCells = [&] {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(bird(i).transform().localPosition(), grid().cellCenters[static_cast<size_t>(i % 2)].pos)
                << "bird " << i;
        }
    };
    onCells();
    Flee(5);
    Exit();
    // The fifth bird is called at 25 s and lands at 28 s.
    WatchReturns(5, 30.0);
    onCells();
    EXPECT_EQ(Warnings(), 1) << LogText();
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(BirdZoneTest, CallingBackNeverReadsPastTheFlock) {
    enum class Play { ExitOnly, TwoExits, CallAfterTheLast };
    struct Case {
        const char* what;
        int birds;
        Play play;
    };
    const Case cases[] = {
        {"no birds at all", 0, Play::ExitOnly},
        {"two exits without an entry between", 3, Play::TwoExits},
        {"a call after the last bird", 2, Play::CallAfterTheLast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The message counts below are per case, so lines left by the previous case must go first.
        Log::Clear();
        test::FlockOptions o;
        o.birds = c.birds;
        Load(o);
        StepFrames(1);
        // An empty flock skips Flee, which reads bird 0, and so gets an exit with no entry before
        // it.
        if (c.birds > 0) Flee(c.birds);
        Exit();
        if (c.play == Play::TwoExits) {
            StepSeconds(7.0);  // bird 0 is back, bird 1 not yet called
            Exit();
        }
        if (c.play == Play::CallAfterTheLast) {
            // Two birds are called at 5 and 10 s and the last lands at 13 s, so the extra call
            // scheduled here finds nobody left and must leave the count at 2.
            StepSeconds(15.0);
            zone().Schedule("CallBird", 0.f);
        }
        StepSeconds(20.0);
        EXPECT_FALSE(zone().IsScheduled("CallBird"));
        EXPECT_EQ(zone().birdsCountCurrent(), c.birds);
        EXPECT_TRUE(AllIn(c.birds, &Bird::birdEat));
        EXPECT_EQ(Count(LogLevel::Info, "bird list null"), c.birds == 0 ? 1 : 0);
        EXPECT_EQ(Errors(), 0) << LogText();
        for (SceneObject* root : std::vector<SceneObject*>(scene().roots())) scene().Destroy(*root);
        StepFrames(1);
    }
}

TEST_F(BirdZoneTest, AReturnIntervalOfZeroOrLessCallsOneBirdPerFrameAndWarnsOnce) {
    for (float interval : {0.f, -2.f}) {
        SCOPED_TRACE(interval);
        Log::Clear();
        test::FlockOptions o;
        o.birds = 3;
        o.zoneFields = {{"_timeBackNotFood", interval}};
        Load(o);
        StepFrames(1);
        // The second round reuses the same zone, which shows that the warning isn't repeated at
        // each exit. Calls are expected on frames 1, 2 and 3 after the exit, and 5 s leave time
        // for the 3 s descents before the next Flee.
        for (int round = 0; round < 2; ++round) {
            Flee(3);
            Exit();
            const Returns r = WatchReturns(3, 5.0);
            for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(r.called[i], step() * static_cast<double>(i + 1), kTimeTolerance);
            EXPECT_FALSE(zone().IsScheduled("CallBird"));
        }
        EXPECT_EQ(Warnings("return interval"), 1) << LogText();
        for (SceneObject* root : std::vector<SceneObject*>(scene().roots())) scene().Destroy(*root);
        StepFrames(1);
    }
}

TEST_F(BirdZoneTest, LoadRefusesZonesAndSpotsThatWouldReadNothing) {
    struct Case {
        Json zoneFields;
        bool feederWithoutZone;
        const char* says;
    };
    const Case cases[] = {
        {{{"_gridZone", nullptr}}, false, "_gridZone"},
        {{{"_birds", {"bird0", nullptr}}}, false, "_birds[1]"},
        {{{"_birdsCountCurrent", -1}}, false, "_birdsCountCurrent of 0 or more"},
        {Json::object(), true, "_birdZone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        test::FlockOptions o;
        o.birds = 1;
        o.zoneFields = c.zoneFields;
        o.feeder = c.feederWithoutZone;
        Json scene = FlockJson(o);
        // FlockJson adds the feeder last, so back() is the feeding spot; without the feeder option
        // it would be the flock.
        if (c.feederWithoutZone) scene["objects"].back()["components"][0]["fields"]["_birdZone"] = nullptr;
        const std::string error = LoadError(scene);
        // A scene that loads gives an empty message, in which nothing is found, so wrongly
        // accepted content fails here too.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sq
