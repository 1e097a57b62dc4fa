// The transform hierarchy: world pose under a rotated, scaled parent, reparenting, LookAt,
// Euler angles read back.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/math/MathExpect.h"
#include "support/SceneFixture.h"
#include "support/Tolerances.h"

namespace sq::test {
namespace {

// Euler angles read back from float quaternions, in degrees.

::testing::AssertionResult EulerIs(Vec3 actual, Vec3 expected) {
    for (int i = 0; i < 3; ++i) {
        const bool inRange = actual[i] >= 0.f && actual[i] < 360.f;
        if (!inRange || std::fabs(DeltaAngle(actual[i], expected[i])) > test::kAngleToleranceDeg) {
            return ::testing::AssertionFailure() << "euler " << actual << " is not " << expected
                                                 << " (each in [0, 360))";
        }
    }
    return ::testing::AssertionSuccess();
}

// Supplies a parent whose position, yaw and scale all differ from the defaults, so that applying
// them in the wrong order or leaving one out changes the expected numbers.
class TransformTest : public SceneFixture {
protected:
    // At (1, 2, 3), turned 90 degrees to the right (+Z to +X), scaled 2.
    SceneObject& MakeParent() {
        // Every call adds another root object named Parent, so a test that calls this in a loop
        // starts each round with a childless one.
        SceneObject& p = scene().CreateObject("Parent");
        p.transform().SetLocalPosition(Vec3(1.f, 2.f, 3.f));
        p.transform().SetLocalEulerAngles(Vec3(0.f, 90.f, 0.f));
        p.transform().SetLocalScale(Vec3(2.f));
        return p;
    }
};

TEST_F(TransformTest, WorldPoseComposesARotatedScaledParent) {
    SceneObject& parent = MakeParent();
    SceneObject& child = scene().CreateObject("Child", &parent);
    Transform& t = child.transform();
    // The offset is scaled to (2, 0, 0), turned to (0, 0, -2) and added to (1, 2, 3), which gives
    // the world position (1, 2, 1).
    t.SetLocalPosition(Vec3(1.f, 0.f, 0.f));
    t.SetLocalEulerAngles(Vec3(30.f, 0.f, 0.f));

    // Local +X turns to world -Z under the parent's yaw, twice as long.
    EXPECT_TRUE(VecNear(t.position(), Vec3(1.f, 2.f, 1.f)));
    // Yaw is applied after pitch in Euler order, so the parent's 90 degree yaw on top of the
    // child's 30 degree pitch reads as plain (30, 90, 0).
    EXPECT_TRUE(SameRotation(t.rotation(), FromEuler(Vec3(30.f, 90.f, 0.f))));
    EXPECT_TRUE(EulerIs(t.eulerAngles(), Vec3(30.f, 90.f, 0.f)));
    // Pitch tilts forward down, then the parent's yaw turns it to +X.
    EXPECT_TRUE(VecNear(t.forward(), Vec3(std::sqrt(0.75f), -0.5f, 0.f)));
    EXPECT_TRUE(VecNear(t.lossyScale(), Vec3(2.f)));
    EXPECT_TRUE(VecNear(parent.transform().InverseTransformPoint(t.position()), Vec3(1.f, 0.f, 0.f)));

    SceneObject& grandchild = scene().CreateObject("Grandchild", &child);
    grandchild.transform().SetLocalPosition(Vec3(0.f, 0.f, 1.f));
    // One unit along the child's forward, times the parent's scale.
    EXPECT_TRUE(VecNear(grandchild.transform().position(), Vec3(1.f, 2.f, 1.f) + 2.f * t.forward()));

    // Setting a world position stores a local one. The offset from the parent is (-1, -2, -3);
    // undoing the yaw gives (3, -2, -1), and halving it for the scale gives (1.5, -1, -0.5).
    t.SetPosition(Vec3(0.f, 0.f, 0.f));
    EXPECT_TRUE(VecNear(t.position(), Vec3(0.f)));
    EXPECT_TRUE(VecNear(t.localPosition(), Vec3(1.5f, -1.f, -0.5f)));
    // To face along the world axes the child must undo the parent's 90 degree yaw; that is -90,
    // read back as 270.
    t.SetRotation(kQuatIdentity);
    EXPECT_TRUE(EulerIs(t.localEulerAngles(), Vec3(0.f, 270.f, 0.f)));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    struct Case {
        bool keepWorld;
        Vec3 position;
        Vec3 euler;
        Vec3 localPosition;
        Vec3 localEuler;
    };
    // With the world pose kept, the offset (4, -2, -3) becomes (3, -2, 4) without the yaw and
    // (1.5, -1, 2) without the scale, and the yaw 45 - 90 reads as 315. With the local pose kept,
    // (5, 0, 0) is doubled and turned to (0, 0, -10), landing at (1, 2, -7) with yaw 135.
    const Case cases[] = {
        {true, {5.f, 0.f, 0.f}, {0.f, 45.f, 0.f}, {1.5f, -1.f, 2.f}, {0.f, 315.f, 0.f}},
        {false, {1.f, 2.f, -7.f}, {0.f, 135.f, 0.f}, {5.f, 0.f, 0.f}, {0.f, 45.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepWorld ? "keep world" : "keep local");
        SceneObject& parent = MakeParent();
        SceneObject& o = scene().CreateObject("O");
        o.transform().SetLocalPosition(Vec3(5.f, 0.f, 0.f));
        o.transform().SetLocalEulerAngles(Vec3(0.f, 45.f, 0.f));
        o.SetParent(&parent, c.keepWorld);
        EXPECT_EQ(o.parent(), &parent);
        EXPECT_EQ(parent.children().size(), 1u);
        EXPECT_TRUE(VecNear(o.transform().position(), c.position));
        EXPECT_TRUE(EulerIs(o.transform().eulerAngles(), c.euler));
        EXPECT_TRUE(VecNear(o.transform().localPosition(), c.localPosition));
        EXPECT_TRUE(EulerIs(o.transform().localEulerAngles(), c.localEuler));
        // And back to the root, keeping the world pose.
        o.SetParent(nullptr);
        // A root has no parent to be relative to, so its local pose equals its world pose.
        EXPECT_TRUE(VecNear(o.transform().localPosition(), c.position));
        EXPECT_TRUE(EulerIs(o.transform().localEulerAngles(), c.euler));
        EXPECT_TRUE(parent.children().empty());
    }
}

TEST_F(TransformTest, SetParentRefusesCycles) {
    SceneObject& a = scene().CreateObject("A");
    SceneObject& b = scene().CreateObject("B", &a);
    // B already sits below A, so accepting this would close a loop that no root leads to. The call
    // logs an error and leaves both parent links as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(Errors("'/A' can't become a child of its own descendant '/A/B'"), 1) << LogText();
}

TEST_F(TransformTest, LookAtFacesTheTargetWithWorldUpAsUp) {
    struct Case {
        const char* name;
        Vec3 startEuler;
        Vec3 target;  // seen from the origin
        Vec3 forward;
        Vec3 right;
    };
    // Each component of a unit vector halfway between two axes.
    const float h = std::sqrt(0.5f);
    // The row behind the eye starts with a 30 degree roll, and its expected right axis is level,
    // so LookAt has to drop the roll. For the vertical rows world up is parallel to the view
    // direction and can't define a right axis, which is why the start rotation matters there.
    const Case cases[] = {
        {"ahead right", {0.f, 0.f, 0.f}, {1.f, 0.f, 1.f}, {h, 0.f, h}, {h, 0.f, -h}},
        {"ahead below", {0.f, 0.f, 0.f}, {0.f, -1.f, 1.f}, {0.f, -h, h}, {1.f, 0.f, 0.f}},
        {"behind", {0.f, 0.f, 30.f}, {0.f, 0.f, -5.f}, {0.f, 0.f, -1.f}, {-1.f, 0.f, 0.f}},
        // Straight up or down: forward turns the shortest way from where it points, so a
        // camera turned right keeps its right axis.
        {"straight up", {0.f, 90.f, 0.f}, {0.f, 3.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, -1.f}},
        {"straight down", {0.f, 90.f, 0.f}, {0.f, -3.f, 0.f}, {0.f, -1.f, 0.f}, {0.f, 0.f, -1.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The eye stays at the origin, so the target is also the direction to look in; its length
        // must not matter, as with (0, 0, -5).
        Transform& t = scene().CreateObject("Eye").transform();
        t.SetEulerAngles(c.startEuler);
        t.LookAt(c.target);
        EXPECT_TRUE(VecNear(t.forward(), c.forward));
        // Forward and right together fix the whole rotation, so up needs no check of its own.
        EXPECT_TRUE(VecNear(t.right(), c.right));
    }
}

TEST_F(TransformTest, LookAtWorksInWorldSpaceUnderAParentAndIgnoresItsOwnPosition) {
    SceneObject& parent = MakeParent();
    Transform& t = scene().CreateObject("Eye", &parent).transform();
    // Under the parent this puts the eye at (3, 2, 3) in the world, so the direction to the target
    // is (1, 4, 6).
    t.SetLocalPosition(Vec3(0.f, 0.f, 1.f));
    const Vec3 target(4.f, 6.f, 9.f);
    t.LookAt(target);
    EXPECT_TRUE(VecNear(t.forward(), Normalize(target - t.position())));
    EXPECT_NEAR(t.right().y, 0.f, kVecTolerance) << "no roll";

    t.SetEulerAngles(Vec3(10.f, 20.f, 30.f));
    const Quat before = t.rotation();
    // A target at the eye's own position gives a zero direction that can't be normalised. The
    // rotation, roll included, must stay as it was.
    t.LookAt(t.position());
    EXPECT_TRUE(SameRotation(t.rotation(), before));
}

TEST_F(TransformTest, EulerAnglesReadBackInRange) {
    struct Case {
        Vec3 set;
        Vec3 readBack;
    };
    // Pitch 120 is the same rotation as pitch 60 with yaw and roll both 180, and the read-back
    // picks that form. At pitch -90 yaw and roll turn about the same axis, so only their
    // combination is defined; here both read as 0.
    const Case cases[] = {
        {{-30.f, -90.f, -10.f}, {330.f, 270.f, 350.f}},
        {{120.f, 0.f, 0.f}, {60.f, 180.f, 180.f}},  // |pitch| <= 90 branch
        {{0.f, 720.f + 15.f, 0.f}, {0.f, 15.f, 0.f}},
        {{-90.f, 0.f, 0.f}, {270.f, 0.f, 0.f}},
    };
    Transform& t = scene().CreateObject("O").transform();
    for (const Case& c : cases) {
        t.SetLocalEulerAngles(c.set);
        EXPECT_TRUE(EulerIs(t.localEulerAngles(), c.readBack)) << c.set;
    }
    // World angles under a turned parent stay in range too.
    SceneObject& parent = MakeParent();
    Transform& child = scene().CreateObject("C", &parent).transform();
    // The parent's 90 and the child's -100 add up to -10, which reads as 350.
    child.SetLocalEulerAngles(Vec3(0.f, -100.f, 0.f));
    EXPECT_TRUE(EulerIs(child.eulerAngles(), Vec3(0.f, 350.f, 0.f)));
}

}  // namespace
}  // namespace sq::test
