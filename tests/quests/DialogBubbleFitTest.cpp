// The speech bubble kept whole inside the screen's safe area and clear of the player, its tail
// turned to the side that faces the speaker.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "QuestsScene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/WidgetGeometry.h"
#include "platform/ui/WidgetRect.h"
#include "quests/DialogBubbleFit.h"

namespace sq::test {
namespace {

// On the 540 x 960 screen a canvas unit is half a pixel: the bubble is 310 x 107 px, it floats
// 9 px above its speaker, and the safe area keeps 12 px from the sides and the bottom, 48 from
// the top. The anchor keeps the rig at its authored size at any distance.
constexpr const char* kRig = R"({"objects": [
    {"id": "MainCamera", "name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"id": "Point", "name": "Point", "position": [0, 0, 10]},
    {"id": "Player", "name": "Player", "position": [0, -50, 10]},
    {"id": "Canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "WidgetRect"}], "children": [
        {"id": "Anchor", "name": "Anchor", "components": [
            {"type": "WidgetRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [0, 0], "offsetMax": [0, 0]}},
            {"type": "DialogAnchor", "fields": {"target": "Point", "referenceDistance": 10, "minScale": 1, "maxScale": 1,
                                                 "maxDistance": 100}}],
         "children": [{"id": "Rig", "name": "Rig", "components": [{"type": "WidgetRect", "fields": {
                "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "offsetMin": [0, 0], "offsetMax": [0, 0]}}],
            "children": [{"id": "Bubble", "name": "Bubble", "components": [
                {"type": "WidgetRect", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                                  "offsetMin": [-310, 18], "offsetMax": [310, 232]}},
                {"type": "DialogBubbleFit", "fields": {"_tail": "Tail", "_player": "Player", "playerRadius": 0.4,
                                                       "playerHeight": 1.75, "safeInset": [24, 24, 24, 96]}}],
              "children": [{"id": "Tail", "name": "Tail", "rotation": [0, 0, 45], "components": [
                {"type": "WidgetRect", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                                  "offsetMin": [-23, -19], "offsetMax": [23, 27]}}]}]}]}]}]}]})";

struct Box {
    Vec2 min, max;
};

Box Drawn(const WidgetRect& rect) {
    const std::array<Vec2, 4> c = WidgetGeometry::ScreenCorners(rect);
    Box b{c[0], c[0]};
    for (const Vec2& p : c) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

class DialogBubbleFitTest : public QuestsFixture {
protected:
    void SetUp() override {
        LoadSceneText(scene(), kRig);
        camera_ = scene().Find("MainCamera")->GetComponent<Camera>();
    }
    /// Puts the speaker's point (or the player's feet) 10 m out at a screen pixel.
    void Put(const char* name, Vec2 screen) {
        scene().Find(name)->transform().SetPosition(camera_->ScreenToWorldPoint(Vec3(screen, 10.f)));
    }
    Box Bubble() { return Drawn(*scene().Find("Bubble")->GetComponent<WidgetRect>()); }
    /// The tail's corner that sticks out of the card furthest.
    Vec2 Tip() {
        const Box card = Bubble();
        const std::array<Vec2, 4> c = WidgetGeometry::ScreenCorners(*scene().Find("Tail")->GetComponent<WidgetRect>());
        auto out = [&card](Vec2 p) { return Magnitude(p - glm::clamp(p, card.min, card.max)); };
        return *std::max_element(c.begin(), c.end(), [&](Vec2 a, Vec2 b) { return out(a) < out(b); });
    }
    Camera* camera_ = nullptr;
};

TEST_F(DialogBubbleFitTest, MovesInsideTheSafeAreaWithItsTailTowardsTheSpeaker) {
    struct Case {
        const char* name;
        Vec2 speaker;       // pixels
        Box expected;       // the card as drawn
        Vec2 tipToward;     // the tip leans this way from straight down (x) or is on top (y > 0)
    };
    const Case cases[] = {
        {"room to spare: as authored", Vec2(270, 480), {{115, 489}, {425, 596}}, {0, 0}},
        {"at the left edge", Vec2(30, 480), {{12, 489}, {322, 596}}, {-1, 0}},
        {"at the right edge", Vec2(520, 480), {{218, 489}, {528, 596}}, {1, 0}},
        // Pushed down over the speaker, it goes under the speaker, as far as it was over it.
        {"under the top: below the speaker", Vec2(270, 900), {{115, 784}, {425, 891}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("Point", c.speaker);
        StepFrames(1);
        const Box b = Bubble();
        EXPECT_NEAR(b.min.x, c.expected.min.x, 0.5f);
        EXPECT_NEAR(b.min.y, c.expected.min.y, 0.5f);
        EXPECT_NEAR(b.max.x, c.expected.max.x, 0.5f);
        EXPECT_NEAR(b.max.y, c.expected.max.y, 0.5f);
        const Vec2 tip = Tip();
        if (c.tipToward.y > 0.f) {
            EXPECT_GT(tip.y, b.max.y) << "the tail is on the top edge";
        } else {
            EXPECT_LT(tip.y, b.min.y) << "the tail is on the bottom edge";
            const float lean = tip.x - std::clamp(c.speaker.x, b.min.x, b.max.x);
            if (c.tipToward.x == 0.f) {
                EXPECT_NEAR(tip.x, c.speaker.x, 1.f) << "right above the speaker";
            } else {
                EXPECT_LT(std::abs(lean), 60.f) << "near the speaker's side";
                EXPECT_GT((tip.x - b.min.x - (b.max.x - b.min.x) / 2) * c.tipToward.x, 0.f) << "off towards the speaker";
            }
            // The tip is the nearest point of the tail to the speaker.
            EXPECT_LT(Magnitude(tip - c.speaker), Magnitude(Vec2(b.min.x, b.min.y) - c.speaker) + 1.f);
        }
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(DialogBubbleFitTest, NeverCoversThePlayer) {
    // The player stands right under the speaker's point: the bubble, where it is authored, would
    // lie over the player's head; it moves up clear of the player (16 units, 8 px, between).
    Put("Point", Vec2(270, 480));
    Put("Player", Vec2(270, 440));
    StepFrames(1);
    const Vec3 feet = scene().Find("Player")->transform().position();
    float top = -1e9f, left = 1e9f, right = -1e9f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = feet + Vec3((i & 1) ? 0.4f : -0.4f, (i & 2) ? 1.75f : 0.f, (i & 4) ? 0.4f : -0.4f);
        const Vec3 s = camera_->WorldToScreenPoint(corner);
        top = std::max(top, s.y);
        left = std::min(left, s.x);
        right = std::max(right, s.x);
    }
    const Box b = Bubble();
    EXPECT_NEAR(b.min.y, top + 8.f, 0.5f) << "just above the player";
    EXPECT_NEAR(b.min.x, 115.f, 0.5f) << "not moved sideways";
    EXPECT_LT(Tip().y, b.min.y) << "the tail still points down at the speaker";
    EXPECT_GT(right, left);
}

}  // namespace
}  // namespace sq::test
