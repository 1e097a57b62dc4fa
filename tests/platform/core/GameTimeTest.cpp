// The game clock's limits: no time scale or step can stall a frame or let scripted time drift
// from the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/GameTime.h"

namespace sq {
namespace {

TEST(GameTime, TimeScaleIsKeptBetweenZeroAndItsLimit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float asked, kept;
    } cases[] = {{0.5f, 0.5f}, {-2.f, 0.f}, {nan, 0.f}, {1e7f, GameTime::kMaxTimeScale},
                 {1e30f, GameTime::kMaxTimeScale}, {inf, GameTime::kMaxTimeScale}, {-inf, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        GameTime t;
        t.SetTimeScale(c.asked);
        EXPECT_EQ(t.timeScale(), c.kept);
    }
}

TEST(GameTime, TheLongestFrameAtTheLargestScaleRunsABoundedNumberOfPhysicsSteps) {
    GameTime t;
    t.SetTimeScale(1e30f);
    t.SetFixedStep(10.0);
    const int steps = t.BeginFrame(0.0);
    const double game = GameTime::kMaxRealStep * GameTime::kMaxTimeScale;
    EXPECT_NEAR(steps, game / GameTime::kFixedDeltaTime, 1.0);
    EXPECT_NEAR(t.time(), game, 1e-6);
    EXPECT_TRUE(std::isfinite(t.time()));
}

TEST(GameTime, AFixedStepIsKeptWithinTheLongestStepSoScriptedTimeFollowsTheClock) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double asked;
        bool fixed;
        double kept;
    } cases[] = {{1.0 / 60.0, true, 1.0 / 60.0}, {0.25, true, 0.25}, {1.0, true, 0.25}, {0.0, false, 0.0},
                 {-1.0, false, 0.0}, {nan, false, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        GameTime t;
        t.SetFixedStep(c.asked);
        ASSERT_EQ(t.fixedStep().has_value(), c.fixed);
        if (!c.fixed) continue;
        EXPECT_EQ(*t.fixedStep(), c.kept);
        // The step a frame is told it will take is the step it takes.
        for (int i = 0; i < 4; ++i) t.BeginFrame(0.0);
        EXPECT_NEAR(t.realtime(), 4 * c.kept, 1e-12);
    }
}

TEST(GameTime, AMeasuredStepThatIsNotANumberAdvancesNothing) {
    GameTime t;
    EXPECT_EQ(t.BeginFrame(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(t.realtime(), 0.0);
    t.BeginFrame(std::numeric_limits<double>::infinity());
    EXPECT_EQ(t.realtime(), 0.0);
}

}  // namespace
}  // namespace sq
