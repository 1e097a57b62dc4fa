// The dialog anchor: a widget of an overlay canvas kept over a world point, smaller with
// distance, and scaled to nothing behind the camera or beyond its reach.
#include <gtest/gtest.h>

#include <string>

#include "QuestsScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/WidgetRect.h"
#include "quests/DialogAnchor.h"

namespace sq::test {
namespace {

// Adds nothing to the base fixture; each test loads its own small scene instead of the standard
// quest one.
class DialogAnchorTest : public QuestsFixture {};

TEST_F(DialogAnchorTest, FollowsThePointOnTheScreenAndShrinksWithDistance) {
    // Main camera at the origin looking along +Z; reference distance 6, scale 0.5 .. 1, reach 30.
    LoadSceneText(scene(), R"({"objects": [
        {"id": "MainCamera", "name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"id": "Point", "name": "Point"},
        {"id": "Canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "WidgetRect"}], "children": [
            {"id": "Anchor", "name": "Anchor", "components": [{"type": "WidgetRect", "fields": {
                "anchorMin": [0, 0], "anchorMax": [0, 0]}}, {"type": "DialogAnchor", "fields": {
                "target": "Point", "referenceDistance": 6, "minScale": 0.5, "maxScale": 1, "maxDistance": 30}}]}]}]})");
    SceneObject& point = *scene().Find("Point");
    SceneObject& anchor = *scene().Find("Anchor");
    const Camera& camera = *scene().Find("MainCamera")->GetComponent<Camera>();
    struct Case {
        const char* name;
        Vec3 point;
        float scale;  // 0: not drawn
    };
    // The expected scale is 6 / depth, held between 0.5 and 1: depth 3 gives 2, capped to 1; depth
    // 12 gives 0.5; depth 25 gives 0.24, raised to 0.5. Depth is measured along the view axis: the
    // point (1, 1, 6) is about 6.16 away in a straight line, which would give 0.97 instead of 1.
    const Case cases[] = {
        {"near: its authored size at most", Vec3(0, 0, 3), 1.f},
        {"at the reference distance", Vec3(1, 1, 6), 1.f},
        {"twice as far: half as big", Vec3(-2, 1, 12), 0.5f},
        {"farther still: never below the least", Vec3(0, 0, 25), 0.5f},
        {"beyond its reach", Vec3(0, 0, 31), 0.f},
        {"behind the camera", Vec3(0, 0, -5), 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        point.transform().SetPosition(c.point);
        // The anchor needs a frame to pick up the moved point before its scale and position are
        // read.
        StepFrames(1);
        EXPECT_NEAR(anchor.transform().localScale().x, c.scale, 1e-5f);
        // At scale 0 nothing is drawn, so the position doesn't matter, and a point behind the
        // camera has no useful screen position.
        if (c.scale > 0.f) {
            const Vec3 screen = camera.WorldToScreenPoint(c.point);
            // Widget positions on the overlay canvas are in screen coordinates, so they compare
            // directly with the camera's projection.
            const Vec3 at = anchor.GetComponent<WidgetRect>()->position();
            EXPECT_NEAR(at.x, screen.x, 1e-3f);
            EXPECT_NEAR(at.y, screen.y, 1e-3f);
        }
    }
    EXPECT_TRUE(anchor.activeSelf()) << "never hidden: the rig's own shown and hidden steps stay the game's";
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(DialogAnchorTest, TheLoaderRefusesAnAnchorThatCannotWork) {
    struct Case {
        const char* fields;
        const char* mentions;
    };
    // Each entry breaks one rule: no target, a reference distance of zero, a least scale above the
    // greatest.
    const Case cases[] = {
        {R"({})", "target"},
        {R"({"target": "Point", "referenceDistance": 0})", "referenceDistance"},
        {R"({"target": "Point", "minScale": 2, "maxScale": 1})", "minScale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Point is part of the scene so that the target resolves in the last two cases, leaving
        // the bad number as the reason for refusal.
        const std::string error = LoadError(scene(), std::string(R"({"objects": [{"id": "Point", "name": "Point"},
            {"name": "Anchor", "components": [{"type": "WidgetRect"}, {"type": "DialogAnchor", "fields": )") +
                                                     c.fields + "}]}]}");
        // LoadError returns an empty string when the scene loads, so an accepted anchor fails here
        // too.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sq::test
