// The shared projection of targets and icons gives exactly the camera's own answer, however the
// camera (or what it hangs from) changes between calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/Camera.h"
#include "support/SceneFixture.h"
#include "targeting/ViewportCache.h"

namespace sq {
namespace {

// Compares ViewportCache with Camera::WorldToViewportPoint() after each of a series of camera
// changes, using exact equality rather than a tolerance. One cache serves two cameras in turn, and
// no frame is stepped, so it has to notice a change on the very next call.
class ViewportCacheTest : public test::SceneFixture {};

TEST_F(ViewportCacheTest, MatchesTheCameraExactlyThroughEveryKindOfChange) {
    SceneObject& rig = scene().CreateObject("Rig");
    Camera& cam = *scene().CreateObject("Cam", &rig).AddComponent<Camera>();
    Camera& other = *scene().CreateObject("Other").AddComponent<Camera>();
    other.transform().SetPosition(Vec3(5.f, 1.f, -3.f));
    ViewportCache& cache = ViewportCache::Of(scene());
    // Covers points ahead of the camera as first made, one behind it and one level with it at
    // depth zero.
    const Vec3 points[] = {{0.f, 0.f, 10.f}, {3.f, -2.f, 7.f}, {-40.f, 12.f, 300.f}, {0.f, 0.f, -5.f}, {1.f, 0.f, 0.f}};
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Changes add up, so their order matters: field of view is changed while the camera is still
    // in perspective, and orthographic size once it is orthographic. Moving or turning the parent
    // leaves the camera's local values as they were, so comparing those alone would give stale
    // answers.
    const Change changes[] = {
        {"as made", [] {}},
        {"moved", [&] { cam.transform().SetLocalPosition(Vec3(1.f, 2.f, 3.f)); }},
        {"turned", [&] { cam.transform().SetLocalEulerAngles(Vec3(10.f, 30.f, 5.f)); }},
        {"its parent moved", [&] { rig.transform().SetPosition(Vec3(-4.f, 0.f, 2.f)); }},
        {"its parent turned", [&] { rig.transform().SetEulerAngles(Vec3(0.f, -50.f, 0.f)); }},
        {"zoomed", [&] { cam.fieldOfView = 25.f; }},
        {"clip planes", [&] {
             cam.nearClipPlane = 1.f;
             cam.farClipPlane = 50.f;
         }},
        {"viewport", [&] { cam.rect = Rect(0.25f, 0.f, 0.5f, 1.f); }},
        {"orthographic", [&] { cam.orthographic = true; }},
        {"orthographic size", [&] { cam.orthographicSize = 9.f; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        for (const Vec3& p : points) {
            EXPECT_EQ(cache.WorldToViewportPoint(cam, p), cam.WorldToViewportPoint(p));
            // Asking about the other camera between points means an answer kept for one must not
            // be returned for the other.
            EXPECT_EQ(cache.WorldToViewportPoint(other, p), other.WorldToViewportPoint(p)) << "a second camera";
        }
    }
}

}  // namespace
}  // namespace sq
