#include <gtest/gtest.h>

#include <string>

#include "platform/math/MathExpect.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "support/TestScene.h"
#include "support/SceneFixture.h"
#include "world/CameraControllTarget.h"
#include "world/CameraLookAtPlayer.h"
#include "world/LookAtCamera.h"
#include "world/WorldTypes.h"

namespace sq {
namespace {

using test::SameRotation;
using test::VecNear;

// Moves its object during the per-frame updates, so the rigs must act after them.
class Mover : public Component {
public:
    Vec3 step{0.f};
    Vec3 turn{0.f};
    void OnUpdate() override {
        transform().Translate(step);
        transform().Rotate(turn);
    }
};

class CameraRigTest : public test::SceneFixture {
protected:
    CameraRigTest() {
        RegisterWorldTypes();
        RegisterRenderTypes();
    }
};

TEST_F(CameraRigTest, RigKeepsItsWorldOffsetFromThePlayerWhicheverWayItFaces) {
    // The rig comes first in scene order: following in its own per-frame update would lag a frame.
    SceneObject& rig = scene().CreateObject("Rig");
    rig.transform().SetEulerAngles(Vec3(20.f, 0.f, 0.f));
    auto* follow = rig.AddComponent<CameraLookAtPlayer>();
    SceneObject& player = scene().CreateObject("Player");
    player.transform().SetPosition(Vec3(3.f, 0.f, -2.f));
    auto* mover = player.AddComponent<Mover>();
    mover->step = Vec3(0.5f, 0.f, 0.25f);
    mover->turn = Vec3(0.f, 37.f, 0.f);
    test::SetField(*follow, "target", "Player");
    follow->offset = Vec3(0.f, 5.f, -8.f);
    for (int frame = 0; frame < 5; ++frame) {
        StepFrames(1);
        // The player moved and turned in this frame's updates; the rig follows within the frame.
        EXPECT_TRUE(VecNear(rig.transform().position(), player.transform().position() + follow->offset));
    }
    // No rotation of its own.
    EXPECT_TRUE(SameRotation(rig.transform().rotation(), FromEuler(Vec3(20.f, 0.f, 0.f))));
    EXPECT_EQ(test::GetField(*follow, "_cameraPoint"), "/Rig");
}

TEST_F(CameraRigTest, RigStaysPutWithoutATarget) {
    SceneObject& player = scene().CreateObject("Player");
    SceneObject& rig = scene().CreateObject("Rig");
    rig.transform().SetPosition(Vec3(1.f, 2.f, 3.f));
    auto* follow = rig.AddComponent<CameraLookAtPlayer>();
    follow->offset = Vec3(0.f, 5.f, -8.f);
    StepFrames(2);
    EXPECT_EQ(rig.transform().position(), Vec3(1.f, 2.f, 3.f));
    // A target destroyed later counts as missing too.
    follow->target = &player;
    StepFrames(1);
    EXPECT_TRUE(VecNear(rig.transform().position(), Vec3(0.f, 5.f, -8.f)));
    scene().Destroy(player);
    StepFrames(2);
    EXPECT_TRUE(VecNear(rig.transform().position(), Vec3(0.f, 5.f, -8.f)));
    EXPECT_EQ(Errors(), 0) << LogText();
}

struct RollCase {
    Vec3 euler;
    Vec3 expected;
};

TEST_F(CameraRigTest, ScreenZoneLosesItsRollAndKeepsPitchAndYaw) {
    const RollCase cases[] = {
        {{10.f, 30.f, 15.f}, {10.f, 30.f, 0.f}},
        {{350.f, 200.f, 90.f}, {350.f, 200.f, 0.f}},
        {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
    };
    // First in scene order, so clearing the roll in its per-frame update would come too early.
    auto* level = scene().CreateObject("Leveller").AddComponent<CameraControllTarget>();
    SceneObject& cam = scene().CreateObject("PhotoCamera");
    SceneObject& zone = scene().CreateObject("Zone", &cam);
    test::SetField(*level, "_transformScreenZoneOnCam", "Zone");
    for (const RollCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.euler));
        zone.transform().SetEulerAngles(c.euler);
        StepFrames(1);
        EXPECT_TRUE(SameRotation(zone.transform().rotation(), FromEuler(c.expected)));
    }
    // Something rolling the zone during the updates is undone in the same frame.
    Mover* roller = zone.AddComponent<Mover>();
    roller->turn = Vec3(0.f, 0.f, 7.f);
    StepFrames(1);
    EXPECT_NEAR(DeltaAngle(zone.transform().eulerAngles().z, 0.f), 0.f, 1e-3f);
    roller->SetEnabled(false);
    // World angles: a rolled parent's roll is cleared as well.
    cam.transform().SetEulerAngles(Vec3(0.f, 0.f, 25.f));
    zone.transform().SetLocalRotation(kQuatIdentity);
    StepFrames(1);
    EXPECT_NEAR(DeltaAngle(zone.transform().eulerAngles().z, 0.f), 0.f, 1e-3f);
}

TEST_F(CameraRigTest, ScreenZoneLevellerWithoutItsObjectReportsOnce) {
    scene().CreateObject("Leveller").AddComponent<CameraControllTarget>();
    StepFrames(3);
    EXPECT_EQ(Errors("_transformScreenZoneOnCam"), 1) << LogText();
}

class BillboardTest : public CameraRigTest {
protected:
    SceneObject& MainCamera(Vec3 euler) {
        SceneObject& cam = scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        cam.transform().SetEulerAngles(euler);
        return cam;
    }
};

TEST_F(BillboardTest, BillboardTakesTheCameraOrientationRollIncluded) {
    // The sign comes first in scene order, so it must act after the camera's own updates.
    SceneObject& sign = scene().CreateObject("Sign");
    sign.transform().SetPosition(Vec3(4.f, 1.f, 9.f));
    sign.AddComponent<LookAtCamera>();
    SceneObject& cam = MainCamera(Vec3(0.f, 0.f, 20.f));
    StepFrames(1);
    EXPECT_NEAR(DeltaAngle(sign.transform().eulerAngles().z, 20.f), 0.f, 1e-3f);
    EXPECT_TRUE(SameRotation(sign.transform().rotation(), cam.transform().rotation()));

    // It follows the camera every frame, whatever the camera does.
    cam.transform().SetEulerAngles(Vec3(15.f, 140.f, 300.f));
    cam.AddComponent<Mover>()->turn = Vec3(5.f, 10.f, 0.f);
    for (int frame = 0; frame < 3; ++frame) {
        StepFrames(1);
        EXPECT_TRUE(SameRotation(sign.transform().rotation(), cam.transform().rotation()));
    }
    EXPECT_EQ(sign.transform().position(), Vec3(4.f, 1.f, 9.f));
}

TEST_F(BillboardTest, BillboardWithoutMainCameraLogsEveryFrameAndStaysAsItIs) {
    SceneObject& sign = scene().CreateObject("Sign");
    sign.transform().SetEulerAngles(Vec3(0.f, 45.f, 0.f));
    sign.AddComponent<LookAtCamera>();
    StepFrames(3);
    EXPECT_EQ(Errors("main camera"), 3) << LogText();
    EXPECT_TRUE(SameRotation(sign.transform().rotation(), FromEuler(Vec3(0.f, 45.f, 0.f))));
    // The camera is taken on the first frame only: one that appears later is not used.
    MainCamera(Vec3(0.f, 0.f, 20.f));
    StepFrames(1);
    EXPECT_EQ(Errors("main camera"), 4);
}

}  // namespace
}  // namespace sq
