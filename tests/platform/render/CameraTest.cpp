// The camera keeps its view and projection between calls: whatever changes its pose (its own
// transform or one above it), its lens or its viewport, the next answer is the one a camera that
// was never asked before gives for the same set-up.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

class CameraTest : public test::SceneFixture {
protected:
    static constexpr int kScreenW = 400, kScreenH = 800;
    CameraTest() { SetScreenSize(kScreenW, kScreenH); }

    /// A new camera at the same world pose with the same lens and viewport: its first answers
    /// are built from scratch.
    Camera& FreshCopyOf(const Camera& cam) {
        Camera& c = *scene().CreateObject("Fresh").AddComponent<Camera>();
        c.transform().SetPosition(cam.transform().position());
        c.transform().SetRotation(cam.transform().rotation());
        c.fieldOfView = cam.fieldOfView;
        c.nearClipPlane = cam.nearClipPlane;
        c.farClipPlane = cam.farClipPlane;
        c.rect = cam.rect;
        c.orthographic = cam.orthographic;
        c.orthographicSize = cam.orthographicSize;
        return c;
    }
};

TEST_F(CameraTest, KeptMatricesFollowEveryPoseLensAndViewportChange) {
    SceneObject& rig = scene().CreateObject("Rig");
    Camera& cam = *scene().CreateObject("Cam", &rig).AddComponent<Camera>();
    const Vec3 points[] = {{0.f, 0.f, 10.f}, {3.f, -2.f, 7.f}, {-40.f, 12.f, 300.f}, {0.f, 0.f, -5.f}, {1.f, 0.f, 0.f}};
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"as made", [] {}},
        {"moved", [&] { cam.transform().SetLocalPosition(Vec3(1.f, 2.f, 3.f)); }},
        {"turned", [&] { cam.transform().SetLocalEulerAngles(Vec3(10.f, 30.f, 5.f)); }},
        {"its parent moved", [&] { rig.transform().SetPosition(Vec3(-4.f, 0.f, 2.f)); }},
        {"its parent turned", [&] { rig.transform().SetEulerAngles(Vec3(0.f, -50.f, 0.f)); }},
        {"zoomed", [&] { cam.fieldOfView = 25.f; }},
        {"near plane", [&] { cam.nearClipPlane = 1.f; }},
        {"far plane", [&] { cam.farClipPlane = 50.f; }},
        {"viewport rect", [&] { cam.rect = Rect(0.25f, 0.f, 0.5f, 1.f); }},
        {"screen turned", [&] { Screen::SetSize(kScreenH, kScreenW); }},
        {"orthographic", [&] { cam.orthographic = true; }},
        {"orthographic size", [&] { cam.orthographicSize = 9.f; }},
        {"perspective again", [&] { cam.orthographic = false; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Asked before the change, so what it keeps is from the old set-up.
        (void)cam.WorldToViewportPoint(points[0]);
        c.apply();
        const Camera& fresh = FreshCopyOf(cam);
        EXPECT_EQ(cam.worldToCameraMatrix(), fresh.worldToCameraMatrix());
        EXPECT_EQ(cam.projectionMatrix(), fresh.projectionMatrix());
        EXPECT_EQ(cam.viewProjection(), fresh.viewProjection());
        for (const Vec3& p : points) EXPECT_EQ(cam.WorldToViewportPoint(p), fresh.WorldToViewportPoint(p));
    }
}

TEST_F(CameraTest, ViewportPointsAfterAChangeAreWhereTheNewSetUpPutsThem) {
    // A square screen; a camera at the origin looking along +z.
    Screen::SetSize(500, 500);
    Camera& cam = *scene().CreateObject("Cam").AddComponent<Camera>();
    cam.fieldOfView = 90.f;
    struct Case {
        const char* what;
        std::function<void()> apply;
        Vec3 point;
        Vec3 expected;
    };
    const Case cases[] = {
        {"as made", [] {}, {5.f, 0.f, 10.f}, {0.75f, 0.5f, 10.f}},
        {"moved forward", [&] { cam.transform().SetPosition(Vec3(0.f, 0.f, 5.f)); }, {5.f, 0.f, 10.f}, {1.f, 0.5f, 5.f}},
        {"turned to face -z", [&] { cam.transform().SetRotation(AngleAxis(180.f, kVecUp)); }, {0.f, 0.f, -5.f},
         {0.5f, 0.5f, 10.f}},
        {"narrower lens", [&] { cam.fieldOfView = 2.f * glm::degrees(std::atan(0.5f)); }, {0.f, 2.5f, -5.f},
         {0.5f, 0.75f, 10.f}},
        {"wide screen", [&] { Screen::SetSize(1000, 500); }, {-5.f, 0.f, -5.f}, {0.75f, 0.5f, 10.f}},
        // No divide by depth, and the depth is still the view's.
        {"orthographic", [&] {
             cam.orthographic = true;
             cam.orthographicSize = 5.f;
         }, {-5.f, 2.5f, -15.f}, {0.75f, 0.75f, 20.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)cam.WorldToViewportPoint(Vec3(0.f, 0.f, 1.f));
        c.apply();
        const Vec3 v = cam.WorldToViewportPoint(c.point);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    }
}

}  // namespace
}  // namespace sq
