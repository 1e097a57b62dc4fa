// A bird on its own: the flight's middle point, where flights end and which way the bird turns,
// interrupted flights, and the animation content its states drive.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BirdScene.h"
#include "platform/math/MathPrint.h"

namespace sq {
namespace {

// Rotations compared after one turn computed two ways differ in their last bits only.
constexpr float kSameTurnDegrees = 1e-3f;
// A heading read from the last frames of an eased flight, against the path's end tangent.
constexpr float kHeadingCosine = 0.999f;

class BirdTest : public test::BirdFixture {
protected:
    // One bird on a flock, its flights straight unless a test asks for a swing.
    Bird& LoadOne(int pathRandomRange = 0) {
        test::FlockOptions o;
        o.birds = 1;
        o.birdFields = {{"pathRandomRange", pathRandomRange}};
        Load(o);
        StepFrames(1);
        return bird(0);
    }
    // Steps past a flight of the bird's duration.
    void FinishFlight(float seconds) { StepSeconds(seconds + 2.0 * step()); }
};

TEST_F(BirdTest, TheMiddlePointSitsOnTheBaseAndSwingsExactlyTheRangeOnXThenZ) {
    Bird& b = LoadOne();
    struct Case {
        const char* what;
        bool up;
        int range;
        Vec3 start, end, base;
    };
    const Case cases[] = {
        {"ascent, no swing: the midpoint", true, 0, {0, 0, 0}, {4, 10, 6}, {2, 5, 3}},
        {"descent, no swing: a third of the sum", false, 0, {3, 10, -6}, {0, 2, 3}, {1, 4, -1}},
        {"ascent, swing 10", true, 10, {0, 0, 0}, {4, 10, 6}, {2, 5, 3}},
        {"descent from (0, 10, 0) to the origin, swing 10", false, 10, {0, 10, 0}, {0, 0, 0}, {0, 10.f / 3.f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b.pathRandomRange = c.range;
        const BirdFlight& state = c.up ? static_cast<const BirdFlight&>(b.birdFlyUp) : b.birdFlyDow;
        std::set<std::pair<float, float>> signs;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            Random::Seed(seed);
            const Vec3 p = state.CalculateControlPoint(c.start, c.end, b);
            Random::Seed(seed);
            const float sx = BirdFlight::Random2Value(1.f);
            const float sz = BirdFlight::Random2Value(1.f);
            EXPECT_EQ(p, c.base + Vec3(sx * c.range, 0.f, sz * c.range)) << "seed " << seed;
            signs.insert({sx, sz});
        }
        if (c.range > 0) {
            EXPECT_EQ(signs.size(), 4u) << "every way of swinging happens";
        }
    }
}

TEST_F(BirdTest, Random2ValueGivesTheValueOrItsNegative) {
    std::set<float> seen;
    for (int k = 0; k < 100; ++k) seen.insert(BirdFlight::Random2Value(5.f));
    EXPECT_EQ(seen, (std::set<float>{-5.f, 5.f}));
}

TEST_F(BirdTest, FlightsEndOnTheirTargetFacingTheirHorizontalHeading) {
    Bird& b = LoadOne();
    struct Case {
        const char* what;
        bool up;
        Vec3 start, target;
        Vec3 heading;  // zero: the bird keeps its rotation
    };
    // No swing, so each flight is a straight line (a descent's base (start + end) / 3 lies on
    // the line only when it ends at the parent's origin).
    const Case cases[] = {
        {"up and along", true, {0, 0, 0}, {6, 10, 8}, {0.6f, 0, 0.8f}},
        {"down to the origin", false, {6, 9, 8}, {0, 0, 0}, {-0.6f, 0, -0.8f}},
        {"from one cell to another on the ground", false, {4, 0, 0}, {0, 0, 0}, {-1, 0, 0}},
        {"straight up", true, {2, 0, 2}, {2, 10, 2}, {0, 0, 0}},
        {"straight down", false, {0, 9, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    const Quat before = FromEuler(Vec3(0.f, 33.f, 0.f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform& t = b.transform();
        t.SetLocalPosition(c.start);
        t.SetRotation(before);
        if (c.up) {
            b.SwichStateFly(c.target);
        } else {
            b.SwichStateDown(c.target);
        }
        EXPECT_EQ(b.GetPosTarget(), c.target);
        // Every frame: still as before, or turned along the flight (never towards where an earlier
        // flight of the same state ended).
        const float seconds = c.up ? b.durationUp : b.durationDown;
        for (int frame = 0; frame < static_cast<int>(seconds / step()) + 2; ++frame) {
            StepFrames(1);
            const bool unturned = AngleBetween(t.rotation(), before) < kSameTurnDegrees;
            if (c.heading == Vec3(0.f)) {
                ASSERT_TRUE(unturned) << "frame " << frame << ": " << t.eulerAngles();
            } else {
                ASSERT_TRUE(unturned || glm::dot(t.forward(), c.heading) > kHeadingCosine)
                    << "frame " << frame << ": forward " << t.forward();
            }
        }
        EXPECT_EQ(t.localPosition(), c.target);
        EXPECT_EQ(b.currentState(), c.up ? static_cast<BaseStateObject<Bird>*>(&b.birdFlyUp) : &b.birdEat);
        EXPECT_EQ(b.GetTargetObject().enabled(), !c.up);
        EXPECT_EQ(Flying(b), c.up);
        if (c.heading != Vec3(0.f)) {
            const Vec3 f = t.forward();
            EXPECT_GT(glm::dot(f, c.heading), kHeadingCosine) << f;
            EXPECT_NEAR(f.y, 0.f, 1e-6f) << "height changes never pitch the bird";
        }
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(BirdTest, ABirdSentUpDuringItsDescentNeverEatsOnTheWay) {
    Bird& b = LoadOne(10);
    const Vec3 hover(4.f, 10.f, 4.f);
    b.SwichStateFly(hover);
    FinishFlight(b.durationUp);
    b.SwichStateDown(Vec3(0.f));
    StepSeconds(b.durationDown * 0.5);
    const Vec3 midway = b.transform().localPosition();
    b.SwichStateFly(Vec3(8.f, 10.f, 0.f));
    // Well past the moment the descent would have landed.
    for (int frame = 0; frame < static_cast<int>((b.durationUp + 1.f) / step()); ++frame) {
        StepFrames(1);
        ASSERT_EQ(b.currentState(), &b.birdFlyUp) << "frame " << frame;
        ASSERT_FALSE(b.GetTargetObject().enabled()) << "frame " << frame;
        ASSERT_TRUE(Flying(b)) << "frame " << frame;
    }
    EXPECT_EQ(b.birdFlyUp.startPoint, midway) << "the new flight starts where the old one was cut";
    EXPECT_EQ(b.transform().localPosition(), Vec3(8.f, 10.f, 0.f));
    // Sent up again while hovering: the ascent restarts from there and the bird stays off.
    b.SwichStateFly(Vec3(8.f, 12.f, 0.f));
    FinishFlight(b.durationUp);
    EXPECT_EQ(b.birdFlyUp.startPoint, Vec3(8.f, 10.f, 0.f));
    EXPECT_EQ(b.transform().localPosition(), Vec3(8.f, 12.f, 0.f));
    EXPECT_FALSE(b.GetTargetObject().enabled());
}

TEST_F(BirdTest, TheControllerPecksAndLooksRoundOnTheGroundAndFlapsInTheAir) {
    Bird& b = LoadOne();
    const Animator& a = *b.gameObject().GetComponent<Animator>();
    ASSERT_TRUE(a.ready()) << LogText();
    auto statesOver = [&](double seconds) {
        std::vector<std::string> seen;
        for (int k = 0; k < static_cast<int>(seconds / step()); ++k) {
            StepFrames(1);
            if (seen.empty() || seen.back() != a.currentStateName()) seen.push_back(a.currentStateName());
        }
        return seen;
    };
    // Eat 0.8 s, the same pecks a little faster, a look round of 1.5 s, and again.
    EXPECT_EQ(statesOver(3.5), (std::vector<std::string>{"Eat", "Peck", "Idle", "Eat"}));
    b.SwichStateFly(Vec3(0.f, 10.f, 0.f));
    EXPECT_EQ(statesOver(3.5), (std::vector<std::string>{"Fly"}));
    b.SwichStateDown(Vec3(0.f));
    const std::vector<std::string> down = statesOver(b.durationDown + 0.5);
    EXPECT_EQ(down.front(), "Fly");
    EXPECT_EQ(down.back(), "Eat") << "eating again once landed";
    EXPECT_EQ(Warnings(), 0) << LogText();
}

TEST_F(BirdTest, LoadRefusesBirdsMissingTheirPartsOrWithNegativeDurations) {
    struct Case {
        Json fields;
        const char* says;
    };
    const Case cases[] = {
        {{{"_animator", nullptr}}, "_animator"},
        {{{"_targetObject", nullptr}}, "_targetObject"},
        {{{"durationDown", -1}}, "durationDown of 0 seconds or more"},
        {{{"durationUp", -0.5}}, "durationUp of 0 seconds or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        test::FlockOptions o;
        o.birds = 1;
        o.birdFields = c.fields;
        const std::string error = LoadError(FlockJson(o));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sq
