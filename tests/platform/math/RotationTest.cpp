#include <gtest/gtest.h>

#include <cmath>

#include "MathExpect.h"
#include "platform/math/Math.h"
#include "support/Tolerances.h"

namespace sq {
namespace {

using test::SameRotation;
using test::VecNear;

// Euler angles read back from float quaternions, in degrees.

::testing::AssertionResult EulerNear(Vec3 actual, Vec3 expected) {
    for (int i = 0; i < 3; ++i) {
        const bool inRange = actual[i] >= 0.0f && actual[i] < 360.0f;
        if (!inRange || std::fabs(DeltaAngle(actual[i], expected[i])) > test::kAngleToleranceDeg) {
            return ::testing::AssertionFailure()
                   << "euler " << actual << " is not " << expected << " (each in [0, 360))";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(EulerTest, TurnsTheAxesTheAgreedWayAndOrder) {
    struct Case {
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, kVecForward, kVecRight},  // yaw turns +Z towards +X
        {{90, 0, 0}, kVecForward, -kVecUp},    // pitch tilts +Z down
        {{0, 0, 90}, kVecRight, kVecUp},       // roll turns +X towards +Y
        {{0, 30, 0}, kVecForward, {0.5f, 0, std::sqrt(0.75f)}},
        {{90, 90, 0}, kVecForward, -kVecUp},    // pitch before yaw
        {{0, 90, 90}, kVecRight, kVecUp},       // roll before yaw
        {{90, 0, 90}, kVecRight, kVecForward},  // roll before pitch
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(VecNear(Rotate(FromEuler(c.euler), c.input), c.expected)) << c.euler;
    }
}

TEST(EulerTest, ReadsBackInRangeOnTheShortPitchBranch) {
    struct Case {
        Vec3 euler;
        Vec3 readBack;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 400, 0}, {45, 40, 0}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{30, 0, 180}, {30, 0, 180}},
        {{89, 10, 20}, {89, 10, 20}},
        {{100, 0, 0}, {80, 180, 180}},  // past the pole: same rotation, |pitch| <= 90
        {{180, 0, 0}, {0, 180, 180}},
        {{-100, 30, 0}, {280, 210, 180}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{90, 10, 30}, {90, 340, 0}},  // at the poles the whole vertical turn is yaw
        {{270, 10, 30}, {270, 40, 0}},
    };
    for (const Case& c : cases) {
        const Quat q = FromEuler(c.euler);
        const Vec3 e = ToEuler(q);
        EXPECT_TRUE(EulerNear(e, c.readBack)) << "from " << c.euler;
        EXPECT_TRUE(SameRotation(FromEuler(e), q)) << "from " << c.euler;
    }
}

TEST(EulerTest, RoundTripsOverAGridOfAngles) {
    constexpr float kStep = 15.0f;  // includes the poles, 0, 180 and negative angles
    for (float pitch = -180.0f; pitch <= 180.0f; pitch += kStep) {
        for (float yaw = -360.0f; yaw <= 360.0f; yaw += 3 * kStep) {
            for (float roll = -180.0f; roll <= 180.0f; roll += 3 * kStep) {
                const Quat q = FromEuler({pitch, yaw, roll});
                const Vec3 e = ToEuler(q);
                const Vec3 at{pitch, yaw, roll};
                for (int i = 0; i < 3; ++i) {
                    ASSERT_TRUE(e[i] >= 0.0f && e[i] < 360.0f) << e << " from " << at;
                }
                ASSERT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e << " from " << at;
                ASSERT_TRUE(SameRotation(FromEuler(e), q)) << e << " from " << at;
            }
        }
    }
}

TEST(LookRotationTest, PutsForwardAlongTheDirection) {
    struct Case {
        Vec3 forward;
        Vec3 up;
        Vec3 euler;
    };
    const Case cases[] = {
        {{0, 0, 1}, kVecUp, {0, 0, 0}},
        {{3, 0, 0}, kVecUp, {0, 90, 0}},
        {{0, 0, -1}, kVecUp, {0, 180, 0}},
        {{1, 0, 1}, kVecUp, {0, 45, 0}},
        {{0, 1, 1}, kVecUp, {315, 0, 0}},
        {{0, 0, 1}, kVecRight, {0, 0, 270}},  // up wins over world up: a roll
        {{0, -2, 0}, kVecUp, {90, 0, 0}},     // parallel to up: shortest turn from +Z
        {{0, 1, 0}, kVecUp, {270, 0, 0}},
        {{1, 0, 0}, {0, 0, 0}, {0, 90, 0}},  // zero up: shortest turn from +Z
        {{0, 0, 0}, kVecUp, {0, 0, 0}},      // zero forward: identity
    };
    for (const Case& c : cases) {
        const Quat q = LookRotation(c.forward, c.up);
        EXPECT_TRUE(SameRotation(q, FromEuler(c.euler))) << c.forward << " up " << c.up;
        if (c.forward != Vec3{0.0f}) {
            EXPECT_TRUE(VecNear(Rotate(q, kVecForward), Normalize(c.forward))) << c.forward;
        }
    }
}

TEST(LookRotationTest, WithWorldUpIsTheYawAndPitchOfTheDirectionAllRound) {
    // Every heading, the half-turn seam and headings a hair off the vertical included: facing the
    // forward of yaw * pitch gives a unit quaternion with forward along it and right level, and
    // that very rotation back (no roll) where the heading is well defined by the direction (a
    // hair off the vertical, float noise in the direction swings the heading by more than the
    // angle tolerance), whatever the direction's length and however up's length is given.
    const float pitches[] = {-89.99f, -60.0f, -30.0f, -1e-3f, 0.0f, 1e-3f, 45.0f, 89.0f, 89.99f};
    for (float pitch : pitches) {
        for (float yaw = -180.0f; yaw <= 180.0f; yaw += 7.5f) {
            for (float yawNudge : {-1e-3f, 0.0f, 1e-3f}) {
                const Vec3 euler{pitch, yaw + yawNudge, 0.0f};
                const Quat expected = FromEuler(euler);
                const Vec3 forward = Rotate(expected, kVecForward) * 3.0f;
                for (Vec3 up : {kVecUp, Vec3{0, 0.5f, 0}}) {
                    const Quat q = LookRotation(forward, up);
                    ASSERT_NEAR(glm::length(q), 1.0f, test::kVecTolerance) << "euler " << euler;
                    ASSERT_TRUE(VecNear(Rotate(q, kVecForward), Normalize(forward))) << "euler " << euler;
                    ASSERT_NEAR(Rotate(q, kVecRight).y, 0.0f, test::kVecTolerance) << "euler " << euler;
                    ASSERT_GT(Rotate(q, kVecUp).y, 0.0f) << "euler " << euler;
                    if (std::fabs(pitch) > 89.0f) continue;
                    ASSERT_TRUE(SameRotation(q, expected)) << "euler " << euler << " up " << up;
                }
            }
        }
    }
}

TEST(LookRotationTest, LevelHeadingsTakeTheSignOfABasisConversion) {
    // A level heading is a pure yaw; its quaternion carries the sign a matrix conversion gives
    // (the largest component positive, w on a tie), whichever way round the heading points, the
    // half turn and headings either side of it included.
    for (float yaw = -180.0f; yaw <= 180.0f; yaw += 5.0f) {
        for (float yawNudge : {-1e-3f, 0.0f, 1e-3f}) {
            const float a = glm::radians(yaw + yawNudge);
            const Vec3 forward{std::sin(a) * 2.0f, 0.0f, std::cos(a) * 2.0f};
            const Quat q = LookRotation(forward, kVecUp);
            ASSERT_TRUE(VecNear(Rotate(q, kVecForward), Normalize(forward))) << "yaw " << yaw + yawNudge;
            ASSERT_EQ(q.x, 0.0f) << "yaw " << yaw + yawNudge;
            ASSERT_EQ(q.z, 0.0f) << "yaw " << yaw + yawNudge;
            const float lead = std::fabs(q.w) >= std::fabs(q.y) ? q.w : q.y;
            ASSERT_GT(lead, 0.0f) << "yaw " << yaw + yawNudge;
        }
    }
}

TEST(FaceDirectionTest, FacesWithWorldUpOrTurnsTheShortestWayWhenVertical) {
    struct Case {
        Vec3 current;
        Vec3 dir;
        Vec3 expected;
    };
    const Case cases[] = {
        {{10, 20, 30}, {0, 0, 0}, {10, 20, 30}},  // zero: unchanged
        {{10, 20, 30}, {2, 0, 0}, {0, 90, 0}},    // roll dropped, world up is up
        {{0, 0, 0}, {0, -1, 1}, {45, 0, 0}},
        {{0, 90, 0}, {0, 1, 0}, {270, 90, 0}},    // up: keeps the heading
        {{10, 45, 0}, {0, -3, 0}, {90, 45, 0}},   // down: keeps the heading
        {{0, 30, 20}, {0, 1, 0}, {270, 30, 20}},  // roll is carried along the turn
        {{270, 60, 0}, {0, 1, 0}, {270, 60, 0}},  // already facing up
        {{90, 0, 0}, {0, 1, 0}, {270, 0, 0}},     // down to up: half turn about +X
    };
    for (const Case& c : cases) {
        const Quat q = FaceDirection(FromEuler(c.current), c.dir);
        EXPECT_TRUE(SameRotation(q, FromEuler(c.expected))) << c.current << " to " << c.dir;
    }
}

TEST(FromToRotationTest, TakesTheShortestTurn) {
    struct Case {
        Vec3 from;
        Vec3 to;
        Quat expected;
    };
    const Case cases[] = {
        {kVecForward, kVecRight, FromEuler({0, 90, 0})},
        {kVecRight, kVecUp, FromEuler({0, 0, 90})},
        {{0, 0, 5}, {1, 1, 0}, AngleAxis(90, {-1, 1, 0})},
        {kVecForward, kVecForward, kQuatIdentity},
        {kVecForward, -kVecForward, FromEuler({0, 180, 0})},  // opposite: about world up
        {kVecUp, -kVecUp, FromEuler({180, 0, 0})},            // opposite vertical: about +X
        {{0, 0, 0}, kVecRight, kQuatIdentity},
    };
    for (const Case& c : cases) {
        const Quat q = FromToRotation(c.from, c.to);
        EXPECT_TRUE(SameRotation(q, c.expected)) << c.from << " to " << c.to;
        EXPECT_NEAR(AngleBetween(kQuatIdentity, q), Angle(c.from, c.to), test::kAngleToleranceDeg);
    }
}

TEST(QuatTest, AngleBetweenIsTheSmallestTurn) {
    struct Case {
        Quat a;
        Quat b;
        float degrees;
    };
    const Quat yaw90 = FromEuler({0, 90, 0});
    const Case cases[] = {
        {kQuatIdentity, yaw90, 90.0f},
        {kQuatIdentity, FromEuler({0, 270, 0}), 90.0f},
        {yaw90, -yaw90, 0.0f},                             // q and -q are one rotation
        {kQuatIdentity, FromEuler({0.01f, 0, 0}), 0.01f},  // tiny angles stay exact
        {FromEuler({0, 0, 30}), FromEuler({0, 0, 200}), 170.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AngleBetween(c.a, c.b), c.degrees, 1e-4f) << c.a << " " << c.b;
    }
}

TEST(QuatTest, SlerpAndRotateTowardsStopAtTheTarget) {
    const Quat yaw90 = FromEuler({0, 90, 0});
    struct Case {
        float maxDegrees;
        float expectedYaw;
    };
    const Case cases[] = {{30, 30}, {90, 90}, {200, 90}, {0, 0}, {-30, -30}};
    for (const Case& c : cases) {
        EXPECT_TRUE(SameRotation(RotateTowards(kQuatIdentity, yaw90, c.maxDegrees),
                                 FromEuler({0, c.expectedYaw, 0})))
            << c.maxDegrees;
    }
    EXPECT_TRUE(SameRotation(Slerp(kQuatIdentity, yaw90, 0.5f), FromEuler({0, 45, 0})));
    EXPECT_TRUE(SameRotation(Slerp(kQuatIdentity, yaw90, 2.0f), yaw90));
    // The short way from 10 to 350 passes 0, whichever sign the quaternions carry.
    EXPECT_TRUE(
        SameRotation(Slerp(FromEuler({0, 10, 0}), -FromEuler({0, 350, 0}), 0.5f), kQuatIdentity));
}

TEST(QuatTest, AngleAxisNormalisesAndIgnoresZeroAxis) {
    EXPECT_TRUE(SameRotation(AngleAxis(90, {0, 5, 0}), FromEuler({0, 90, 0})));
    EXPECT_TRUE(SameRotation(AngleAxis(90, {0, 0, 0}), kQuatIdentity));
    // The positive turn of AngleAxis about up is the positive SignedAngle about up.
    const Vec3 turned = Rotate(AngleAxis(40, kVecUp), kVecForward);
    EXPECT_NEAR(SignedAngle(kVecForward, turned, kVecUp), 40.0f, test::kAngleToleranceDeg);
}

TEST(MatrixTest, TrsScalesThenRotatesThenMoves) {
    const Mat4 m = TRS({0, 0, 5}, FromEuler({0, 90, 0}), {2, 1, 1});
    EXPECT_TRUE(VecNear(TransformPoint(m, {1, 0, 0}), Vec3{0, 0, 3}));
    EXPECT_TRUE(VecNear(TransformVector(m, {1, 0, 0}), Vec3{0, 0, -2}));
}

TEST(MatrixTest, DecomposeRebuildsTheSameMatrix) {
    struct Case {
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
    };
    const Case cases[] = {
        {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}}, {{0, 0, 0}, {0, 90, 0}, {2, 3, 4}},
        {{-5, 0, 2}, {30, 0, 0}, {-1, 2, 1}},  // mirrored: the sign goes to x
        {{1, 1, 1}, {0, 45, 0}, {0, 1, 1}},    // flat on x: rotation from the other axes
        {{1, 1, 1}, {0, 45, 20}, {1, 0, 1}},   // flat on y
    };
    for (const Case& c : cases) {
        const Mat4 m = TRS(c.position, FromEuler(c.euler), c.scale);
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Decompose(m, position, rotation, scale);
        EXPECT_TRUE(VecNear(position, c.position)) << c.euler;
        EXPECT_TRUE(VecNear(scale, c.scale)) << c.euler;
        EXPECT_TRUE(SameRotation(rotation, FromEuler(c.euler))) << c.euler;
    }
}

}  // namespace
}  // namespace sq
