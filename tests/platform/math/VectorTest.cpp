#include <gtest/gtest.h>

#include <cmath>

#include "MathExpect.h"
#include "platform/math/Math.h"
#include "support/Tolerances.h"

namespace sq {
namespace {

using test::VecNear;


TEST(VectorTest, NormalizeGivesZeroAtOrBelowTheEpsilon) {
    struct Case {
        Vec3 v;
        Vec3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{kNormalizeEpsilon, 0, 0}, {0, 0, 0}},  // exactly the epsilon: zero
        {{0, -0.000009f, 0}, {0, 0, 0}},
        {{0, 0, 0.000011f}, {0, 0, 1}},  // just above: unit
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, -100, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(VecNear(Normalize(c.v), c.expected)) << c.v;
        // Adding x and z keeps the length only because each row has at least one of them zero: {0,
        // 0, 0.000011} becomes {0.000011, 0}. A row with both set would need its own 2D values.
        const Vec2 flat{c.v.x + c.v.z, c.v.y};  // the same lengths in 2D
        EXPECT_TRUE(VecNear(Normalize(flat), Vec2{c.expected.x + c.expected.z, c.expected.y}))
            << flat;
    }
}

TEST(VectorTest, AnglesAreDegreesAndSignedAboutTheAxis) {
    struct Case {
        Vec3 from;
        Vec3 to;
        float signedAboutUp;
    };
    const Case cases[] = {
        {kVecForward, kVecRight, 90.0f},  // the way a positive yaw turns
        {kVecRight, kVecForward, -90.0f},       {kVecForward, {1, 0, 1}, 45.0f},
        {kVecForward, -kVecForward, 180.0f},    {kVecForward, {0, 0, 2}, 0.0f},
        {{0, 0, 0}, kVecRight, 0.0f},  // a zero vector has no angle
        {kVecForward, {0, 0, 0.000001f}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SignedAngle(c.from, c.to, kVecUp), c.signedAboutUp, test::kVecTolerance)
            << c.from << " " << c.to;
        EXPECT_NEAR(Angle(c.from, c.to), std::fabs(c.signedAboutUp), test::kVecTolerance);
    }
    // Exact for tiny angles, where acos of the dot product would return 0.
    EXPECT_NEAR(Angle(kVecForward, Rotate(AngleAxis(0.001f, kVecUp), kVecForward)), 0.001f, 1e-6f);
}

TEST(VectorTest, ProjectOnPlaneDropsTheNormalPart) {
    // The normal has length 5, so this also shows that it need not be a unit vector.
    EXPECT_TRUE(VecNear(ProjectOnPlane({1, 2, 3}, {0, 5, 0}), Vec3{1, 0, 3}));
    EXPECT_TRUE(VecNear(ProjectOnPlane({1, 2, 3}, {0, 0, 0}), Vec3{1, 2, 3}));
    EXPECT_TRUE(VecNear(MoveTowards(Vec3{0, 0, 0}, Vec3{0, 0, 10}, 4), Vec3{0, 0, 4}));
    // The target is 5 away and the step is 6, so the move ends on the target instead of passing
    // it.
    EXPECT_TRUE(VecNear(MoveTowards(Vec3{0, 0, 0}, Vec3{0, 3, 4}, 6), Vec3{0, 3, 4}));
}

TEST(ScalarTest, DeltaAngleIsTheShortestTurn) {
    struct Case {
        float a;
        float b;
        float expected;
    };
    // Half turns read as +180, never -180.
    const Case cases[] = {
        {0, 90, 90},    {0, 270, -90},  {350, 10, 20},       {10, 350, -20},
        {10, 190, 180}, {190, 10, 180}, {0, 540, 180},       {0, -180, 180},
        {-720, 725, 5}, {45, 45, 0},    {1080.5f, 0, -0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DeltaAngle(c.a, c.b), c.expected, 1e-3f) << c.a << " -> " << c.b;
    }
}

TEST(ScalarTest, WrapsInterpolatesAndClamps) {
    struct Case {
        const char* what;
        float actual;
        float expected;
    };
    const Case cases[] = {
        {"Repeat", Repeat(370, 360), 10},
        {"Repeat negative", Repeat(-90, 360), 270},
        {"Repeat hair below 0", Repeat(-1e-9f, 360), 0},  // never returns the length itself
        {"Repeat zero length", Repeat(5, 0), 0},
        {"PingPong rising", PingPong(3, 4), 3},
        {"PingPong falling", PingPong(5, 4), 3},
        {"PingPong negative", PingPong(-1, 4), 1},
        {"Lerp", Lerp(2, 4, 0.25f), 2.5f},
        {"Lerp clamped", Lerp(2, 4, 3), 4},
        {"InverseLerp", InverseLerp(2, 4, 3.5f), 0.75f},
        {"InverseLerp reversed", InverseLerp(4, 2, 3.5f), 0.25f},
        {"InverseLerp empty", InverseLerp(2, 2, 3), 0},
        {"Clamp", Clamp(-3, -2, 5), -2},
        {"Clamp01", Clamp01(1.5f), 1},
        {"MoveTowards", MoveTowards(1, 5, 3), 4},
        {"MoveTowards down", MoveTowards(1, -5, 2), -1},
        {"MoveTowards arrives", MoveTowards(1, 2, 3), 2},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, test::kVecTolerance) << c.what;
}

TEST(ScalarTest, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    // Next to zero a purely relative tolerance would shrink to almost nothing, so this needs an
    // absolute floor.
    EXPECT_TRUE(Approximately(0.0f, 1e-7f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    // Together with the line above, this puts the allowed gap at a million between 0.5 and 2,
    // while near 1 a gap of 0.00001 is already too much.
    EXPECT_FALSE(Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_FALSE(Approximately(1.0f, 1.00001f));
}

}  // namespace
}  // namespace sq
