#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsTestSupport.h"
#include "platform/core/Scene.h"

namespace sq::test {
namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kGravity = 9.8f;
// Default skin: the gap the controller keeps above the ground (metres).
constexpr float kSkin = 0.02f;
// How exactly heights are checked (metres): Bullet's sweeps resolve contact to 1 mm.
constexpr float kHeightTolerance = 0.002f;

class CharacterControllerTest : public PhysicsFixture {
protected:
    // Walks with a horizontal velocity (m/s) for `seconds`, with gravity, one Move per frame.
    void Walk(CharacterController& cc, Vec3 velocity, float seconds) {
        float vy = 0.f;
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) {
            vy = cc.isGrounded() ? -1.f : vy - kGravity * kDt;
            cc.Move(Vec3(velocity.x, vy, velocity.z) * kDt);
        }
    }
    Vec3 Feet(const CharacterController& cc) const { return cc.transform().position(); }
};

TEST_F(CharacterControllerTest, WalksOnFlatGroundAndStaysOnIt) {
    AddGround();
    CharacterController& cc = AddController("Player", Vec3(0.f, 0.5f, 0.f));
    Walk(cc, Vec3(3.f, 0.f, 0.f), 2.f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_TRUE(HasFlag(cc.collisionFlags(), CollisionFlags::Below));
    EXPECT_NEAR(Feet(cc).y, kSkin, kHeightTolerance);
    // Falling from 0.5 m takes a few frames; the rest of the 2 s is walking at 3 m/s.
    EXPECT_NEAR(Feet(cc).x, 6.f, 0.05f);
    EXPECT_NEAR(Feet(cc).z, 0.f, 1e-4f);
}

struct StepCase {
    const char* name;
    float stepHeight;
    bool climbs;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class ControllerStepTest : public CharacterControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ControllerStepTest, ClimbsLedgesUpToStepOffsetOnly) {
    const StepCase& c = GetParam();
    AddGround();
    // The ledge's face is at x = 2.
    AddBox("Ledge", Vec3(7.f, c.stepHeight * 0.5f, 0.f), Vec3(10.f, c.stepHeight, 10.f));
    CharacterController& cc = AddController("Player", Vec3(0.f, kSkin, 0.f));
    Walk(cc, Vec3(2.f, 0.f, 0.f), 2.5f);
    if (c.climbs) {
        EXPECT_NEAR(Feet(cc).y, c.stepHeight + kSkin, kHeightTolerance);
        EXPECT_GT(Feet(cc).x, 4.f);
        EXPECT_TRUE(cc.isGrounded());
    } else {
        EXPECT_NEAR(Feet(cc).y, kSkin, kHeightTolerance);
        EXPECT_NEAR(Feet(cc).x, 2.f - cc.radius() - kSkin, 0.01f);
        EXPECT_TRUE(HasFlag(cc.collisionFlags(), CollisionFlags::Sides));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ControllerStepTest,
                         ::testing::Values(StepCase{"Step0_2", 0.2f, true}, StepCase{"Step0_29", 0.29f, true},
                                           StepCase{"Step0_5", 0.5f, false}, StepCase{"Wall", 3.f, false}),
                         [](const ::testing::TestParamInfo<StepCase>& i) { return std::string(i.param.name); });

TEST_F(CharacterControllerTest, SlidesAlongAWallHitAt45Degrees) {
    AddGround();
    AddBox("Wall", Vec3(3.f, 1.5f, 0.f), Vec3(2.f, 3.f, 40.f));  // face at x = 2
    CharacterController& cc = AddController("Player", Vec3(0.f, kSkin, 0.f));
    const float speed = 4.f;
    const Vec3 diagonal = Normalize(Vec3(1.f, 0.f, 1.f)) * speed;
    Walk(cc, diagonal, 2.f);
    EXPECT_NEAR(Feet(cc).x, 2.f - cc.radius() - kSkin, 0.01f);
    // Along the wall it keeps the whole of its along-wall speed.
    EXPECT_NEAR(Feet(cc).z, diagonal.z * 2.f, 0.05f);
    EXPECT_TRUE(HasFlag(cc.collisionFlags(), CollisionFlags::Sides));
}

struct SlopeCase {
    const char* name;
    float degrees;
    bool mesh;
    bool climbs;
};

void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }

class ControllerSlopeTest : public CharacterControllerTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(ControllerSlopeTest, WalksUpSlopesUpToSlopeLimitOnly) {
    const SlopeCase& c = GetParam();
    AddGround();
    // A ramp rising along +Z from its foot at z = 2, 8 m long.
    const float rad = glm::radians(c.degrees);
    const float length = 8.f;
    const Vec3 top(0.f, std::sin(rad) * length, 2.f + std::cos(rad) * length);
    if (c.mesh) {
        AddQuad("Ramp", Vec3(-5.f, 0.f, 2.f), Vec3(-5.f, top.y, top.z), Vec3(5.f, top.y, top.z), Vec3(5.f, 0.f, 2.f));
    } else {
        // A 1 m thick slab turned so that its top face is the ramp.
        BoxCollider& slab = AddBox("Ramp", Vec3(0.f), Vec3(10.f, 1.f, length));
        const Quat turn = AngleAxis(-c.degrees, kVecRight);
        slab.transform().SetRotation(turn);
        slab.transform().SetPosition(Vec3(0.f, 0.f, 2.f) - Rotate(turn, Vec3(0.f, 0.5f, -length * 0.5f)));
    }
    CharacterController& cc = AddController("Player", Vec3(0.f, kSkin, 0.f));
    Walk(cc, Vec3(0.f, 0.f, 2.f), 3.f);
    const float climbed = Feet(cc).y;
    if (c.climbs) {
        // 6 m of walking; a good part of it up the ramp.
        EXPECT_GT(climbed, 1.f);
        EXPECT_TRUE(cc.isGrounded());
        // On the ramp surface, not floating above or sunk into it.
        const float surface = (Feet(cc).z - 2.f) * std::tan(rad);
        const float footGap = cc.radius() / std::cos(rad) - cc.radius();  // the round foot meets a slope early
        EXPECT_NEAR(climbed, surface + footGap, 0.03f);
    } else {
        EXPECT_LT(climbed, kSkin + 0.03f);
        EXPECT_LT(Feet(cc).z, 2.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ControllerSlopeTest,
                         ::testing::Values(SlopeCase{"Mesh30", 30.f, true, true}, SlopeCase{"Mesh60", 60.f, true, false},
                                           SlopeCase{"Box30", 30.f, false, true}, SlopeCase{"Box60", 60.f, false, false}),
                         [](const ::testing::TestParamInfo<SlopeCase>& i) { return std::string(i.param.name); });

TEST_F(CharacterControllerTest, PitchedObjectKeepsItsCapsuleUpright) {
    AddGround();
    CharacterController& cc = AddController("Player", Vec3(0.f, 1.f, 0.f));
    cc.transform().SetEulerAngles(Vec3(80.f, 30.f, 0.f));
    Walk(cc, Vec3(0.f), 1.f);
    EXPECT_NEAR(Feet(cc).y, kSkin, kHeightTolerance);
    const Bounds b = cc.bounds();
    EXPECT_NEAR(b.size().y, cc.height(), 1e-4f);
    EXPECT_NEAR(b.size().x, 2.f * cc.radius(), 1e-4f);
    EXPECT_NEAR(b.center.y, Feet(cc).y + cc.center().y, 1e-4f);
}

TEST_F(CharacterControllerTest, JumpIntoCeilingStopsBelowIt) {
    AddGround();
    AddBox("Ceiling", Vec3(0.f, 2.5f, 0.f), Vec3(4.f, 1.f, 4.f));  // underside at y = 2
    CharacterController& cc = AddController("Player", Vec3(0.f, kSkin, 0.f));
    const CollisionFlags f = cc.Move(Vec3(0.f, 5.f, 0.f));
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Above));
    EXPECT_NEAR(Feet(cc).y + cc.height(), 2.f - kSkin, kHeightTolerance);
}

TEST_F(CharacterControllerTest, SeesAColliderMovedThisFrame) {
    AddGround();
    BoxCollider& door = AddBox("Door", Vec3(0.f, 1.5f, 50.f), Vec3(4.f, 3.f, 0.5f));
    CharacterController& cc = AddController("Player", Vec3(0.f, kSkin, 0.f));
    StepFrames(2);  // the door is known where it was
    door.transform().SetPosition(Vec3(0.f, 1.5f, 1.f));  // face at z = 0.75
    cc.Move(Vec3(0.f, -0.01f, 3.f));
    EXPECT_NEAR(Feet(cc).z, 0.75f - cc.radius() - kSkin, 0.01f);
}

TEST_F(CharacterControllerTest, PlatformRisenIntoItLiftsItOut) {
    AddGround();
    CharacterController& cc = AddController("Player", Vec3(0.f, kSkin, 0.f));
    cc.Move(Vec3(0.f, -0.01f, 0.f));
    // A lift whose top rises to 0.1 m, 8 cm into the capsule, between two moves.
    AddBox("Lift", Vec3(0.f, -0.9f, 0.f), Vec3(2.f, 2.f, 2.f));
    cc.Move(Vec3(0.f, -0.01f, 0.f));
    EXPECT_NEAR(Feet(cc).y, 0.1f + kSkin, kHeightTolerance);
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(CharacterControllerTest, MoveWhileDisabledStaysPutWithAWarning) {
    AddGround();
    CharacterController& cc = AddController("Player", Vec3(0.f, kSkin, 0.f));
    cc.SetEnabled(false);
    EXPECT_EQ(cc.Move(Vec3(1.f, 0.f, 0.f)), CollisionFlags::None);
    EXPECT_EQ(Feet(cc), Vec3(0.f, kSkin, 0.f));
    EXPECT_EQ(Warnings("Move while the controller is disabled"), 1);
}

// An hour of falling with gravity that never resets: by the end each frame asks to move
// about 590 m down. It must stand on the ground the whole time.
struct GroundCase {
    const char* name;
    bool mesh;
};

void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }

class ControllerHourTest : public CharacterControllerTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(ControllerHourTest, AnHourOfGrowingGravityLeavesItStandingOnTheGround) {
    if (GetParam().mesh) {
        AddQuad("Ground", Vec3(-50.f, 0.f, -50.f), Vec3(-50.f, 0.f, 50.f), Vec3(50.f, 0.f, 50.f), Vec3(50.f, 0.f, -50.f));
    } else {
        AddBox("Ground", Vec3(0.f, -0.5f, 0.f), Vec3(100.f, 1.f, 100.f));
    }
    CharacterController& cc = AddController("Player", Vec3(0.3f, 2.f, -0.2f));
    constexpr int kFrames = 216000;  // one hour at 60 Hz
    float v = 0.f;
    float lowest = 1e9f;
    int airborneAfterLanding = 0;
    int landedAt = -1;
    for (int i = 0; i < kFrames; ++i) {
        v -= kGravity * kDt;
        cc.Move(Vec3(0.f, v * kDt, 0.f));
        const float y = Feet(cc).y;
        lowest = std::min(lowest, y);
        if (cc.isGrounded() && landedAt < 0) landedAt = i;
        if (landedAt >= 0 && !cc.isGrounded()) ++airborneAfterLanding;
    }
    EXPECT_LT(v * kDt, -500.f) << "the test must reach huge displacements";
    EXPECT_GE(landedAt, 0);
    EXPECT_LT(landedAt, 60);
    EXPECT_EQ(airborneAfterLanding, 0);
    EXPECT_NEAR(Feet(cc).y, kSkin, kHeightTolerance);
    EXPECT_GE(lowest, kSkin - kHeightTolerance);
    EXPECT_NEAR(Feet(cc).x, 0.3f, 1e-4f);
    EXPECT_NEAR(Feet(cc).z, -0.2f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, ControllerHourTest,
                         ::testing::Values(GroundCase{"Box", false}, GroundCase{"Mesh", true}),
                         [](const ::testing::TestParamInfo<GroundCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sq::test
