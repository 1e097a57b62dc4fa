// The following camera's clearance: in front of an obstacle at once, eased back out when the way
// is clear, and characters nearer to the lens than the player faded out and back in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/math/MathExpect.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "support/TestScene.h"
#include "support/SceneFixture.h"
#include "world/FollowCameraClearance.h"
#include "world/WorldTypes.h"

namespace sq {
namespace {

using test::VecNear;

// The camera hangs 4 m straight behind the head (the sweep runs level along -z), the player's
// model is a box round the head, and a friend may come near.
constexpr const char* kRig = R"({"objects": [
    {"id": "player", "name": "Player", "children": [
        {"id": "model", "name": "Model", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "fields": {"shape": "box"}}]},
        {"id": "camera", "name": "Camera", "position": [0, 1.5, -4], "components": [
            {"type": "FollowCameraClearance", "fields": {"_pivot": "player", "pivotHeight": 1.5, "radius": 0.25,
                "easeOutSeconds": 0.3, "_playerModel": "model", "_characters": ["friend"], "fadeSeconds": 0.25,
                "fadedAlpha": 0, "fadeMargin": 0.3, "playerFadeFrom": 1.4, "playerFadeTo": 1.0}}]}]},
    {"id": "wall", "name": "Wall", "position": [0, 1.5, 60], "components": [
        {"type": "BoxCollider", "fields": {"size": [4, 4, 0.2]}}]},
    {"id": "friend", "name": "Friend", "position": [0, 0, 40], "components": [
        {"type": "MeshRenderer", "fields": {"shape": "box", "shapeColor": [1, 0.5, 0.2, 0.9]}}]}]})";

class FollowCameraTest : public test::SceneFixture {
protected:
    FollowCameraTest() {
        RegisterWorldTypes();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        test::LoadSceneText(scene(), kRig);
        StepFrames(1);
    }
    SceneObject& Get(const char* path) { return *scene().FindByPath(path); }
    FollowCameraClearance& rig() { return *Get("/Player/Camera").GetComponent<FollowCameraClearance>(); }
    float CameraZ() { return Get("/Player/Camera").transform().position().z; }
};

TEST_F(FollowCameraTest, ComesInFrontOfAnObstacleAtOnceAndEasesBackOutOnceClear) {
    EXPECT_TRUE(VecNear(Get("/Player/Camera").transform().localPosition(), Vec3(0.f, 1.5f, -4.f)));
    // A wall 2 m behind the head (its near face at 1.9 m): the sphere stops 0.25 m and a skin
    // short of it, in the very next frame.
    Get("/Wall").transform().SetPosition(Vec3(0.f, 1.5f, -2.f));
    StepFrames(1);
    const float in = 1.9f - 0.25f - 0.02f;
    EXPECT_NEAR(CameraZ(), -in, 0.01f);
    EXPECT_FALSE(Physics::CheckSphere(Get("/Player/Camera").transform().position(), 0.2f, Physics::kAllLayers));
    // It stays there while the wall does.
    StepSeconds(1.0);
    EXPECT_NEAR(CameraZ(), -in, 0.01f);

    // The wall goes: out again along an exponential ease, about two thirds of the way in 0.3 s.
    Get("/Wall").transform().SetPosition(Vec3(0.f, 1.5f, 60.f));
    StepSeconds(0.3);
    const float expected = 4.f - (4.f - in) * std::exp(-1.f);
    EXPECT_NEAR(rig().distance(), expected, 0.05f);
    EXPECT_GT(-CameraZ(), in);
    EXPECT_LT(-CameraZ(), 4.f);
    StepSeconds(3.0);
    EXPECT_TRUE(VecNear(Get("/Player/Camera").transform().localPosition(), Vec3(0.f, 1.5f, -4.f)))
        << "back where it hangs";
}

TEST_F(FollowCameraTest, TheCameraFollowsTheTurnsOfItsParent) {
    // A quarter turn right: the camera swings round behind the head, and a wall there pulls it in.
    Get("/Wall").transform().SetPosition(Vec3(-2.f, 1.5f, 0.f));
    Get("/Wall").transform().SetEulerAngles(Vec3(0.f, 90.f, 0.f));
    Get("/Player").transform().SetEulerAngles(Vec3(0.f, 90.f, 0.f));
    StepFrames(1);
    const Vec3 at = Get("/Player/Camera").transform().position();
    EXPECT_NEAR(at.x, -(1.9f - 0.25f - 0.02f), 0.01f);
    EXPECT_NEAR(at.z, 0.f, 0.01f);
}

TEST_F(FollowCameraTest, ACharacterNearerThanThePlayerFadesOutAndBackIn) {
    const MeshRenderer& friendRenderer = *Get("/Friend").GetComponent<MeshRenderer>();
    const Material& material = *friendRenderer.material();
    struct Step {
        const char* name;
        Vec3 friendAt;  // where the friend is moved first (its box spans 1 m round it)
        double seconds;
        float opacity;
    };
    const Step steps[] = {
        {"far ahead of the player", Vec3(0.f, 0.f, 40.f), 0.1, 1.f},
        // Beside the lens, 1 m off the camera's way: nearer than the player (3.5 m off).
        {"half way out", Vec3(1.6f, 1.5f, -3.f), 0.125, 0.5f},
        {"faded", Vec3(1.6f, 1.5f, -3.f), 0.2, 0.f},
        {"beside the player: no nearer than it", Vec3(1.6f, 1.f, 0.f), 0.125, 0.5f},
        {"whole again", Vec3(1.6f, 1.f, 0.f), 0.2, 1.f},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        Get("/Friend").transform().SetPosition(st.friendAt);
        StepSeconds(st.seconds);
        EXPECT_NEAR(rig().OpacityOf(Get("/Friend")), st.opacity, 0.04f);
        EXPECT_NEAR(material.color.a, 0.9f * st.opacity, 0.04f) << "a share of its own opacity";
        EXPECT_EQ(material.transparent, st.opacity < 1.f) << "blended only while faded";
    }
    EXPECT_FLOAT_EQ(rig().playerOpacity(), 1.f) << "the camera never came in";
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(FollowCameraTest, ThePlayerFadesWhileTheCameraIsPulledInCloseToTheHead) {
    const Material& model = *Get("/Player/Model").GetComponent<MeshRenderer>()->material();
    struct Step {
        float wallZ;     // where the wall stands behind the head
        float opacity;
    };
    // The camera comes to 0.27 m short of the wall's near face (z + 0.1).
    const Step steps[] = {{-3.f, 1.f}, {-1.57f, 0.5f}, {-1.f, 0.f}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.wallZ);
        Get("/Wall").transform().SetPosition(Vec3(0.f, 1.5f, st.wallZ));
        StepFrames(1);
        EXPECT_NEAR(rig().playerOpacity(), st.opacity, 0.03f);
        EXPECT_NEAR(model.color.a, st.opacity, 0.03f);
    }
}

}  // namespace
}  // namespace sq
