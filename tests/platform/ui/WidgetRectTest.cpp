// Layout of widget rectangles on the canvas: anchors, offsets, pivot and the canvas scale.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/WidgetGeometry.h"

namespace sq::test {
namespace {

class WidgetRectTest : public UiFixture {};

// EXPECT_FLOAT_EQ allows a few units in the last place, which suits layouts made of simple sums.
// Results that went through rotation or logarithms need EXPECT_NEAR instead.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_FLOAT_EQ(got.x, want.x) << what;
    EXPECT_FLOAT_EQ(got.y, want.y) << what;
    EXPECT_FLOAT_EQ(got.width, want.width) << what;
    EXPECT_FLOAT_EQ(got.height, want.height) << what;
}

TEST_F(WidgetRectTest, CanvasScalesItsReferenceResolutionToTheScreen) {
    struct Case {
        int w, h;
        float match;
        float scale;
        Vec2 size;
        bool expand = false;
    };
    const Case cases[] = {
        {540, 960, 0.f, 0.5f, {1080, 1920}},
        // Expand: the whole reference fits, whatever the shape (match is then unused).
        {1080, 2400, 1.f, 1.f, {1080, 2400}, true},     // a 20:9 phone: taller than the design
        {1536, 2048, 0.f, 1.0666667f, {1440, 1920}, true},  // a 4:3 tablet: wider
        {1280, 720, 0.f, 0.375f, {3413.33f, 1920}, true},   // landscape
        {1080, 1920, 0.f, 1.f, {1080, 1920}},
        {540, 1200, 0.f, 0.5f, {1080, 2400}},     // a taller phone keeps the width
        {540, 1200, 1.f, 0.625f, {864, 1920}},    // matching height keeps the height
        {540, 1920, 0.5f, 0.70710677f, {763.675f, 2715.29f}},  // halfway in log space
    };
    SceneObject& canvas = MakeCanvas("Canvas");
    Canvas* c = canvas.GetComponent<Canvas>();
    for (const Case& k : cases) {
        Screen::SetSize(k.w, k.h);
        c->matchWidthOrHeight = k.match;
        c->expand = k.expand;
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-5f) << k.w << "x" << k.h << " match " << k.match;
        EXPECT_NEAR(c->size().x, k.size.x, 0.01f);
        EXPECT_NEAR(c->size().y, k.size.y, 0.01f);
        ExpectRect(canvas.GetComponent<WidgetRect>()->canvasRect(), Rect(0, 0, c->size().x, c->size().y), "canvas");
    }
}

TEST_F(WidgetRectTest, AnchorsAndOffsetsPlaceTheRectangleInItsParent) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
        Rect canvasRect;
    };
    // Each edge is the anchor's point in the 1080 x 1920 parent plus the offset. For the top-right
    // corner that is (1080 - 110, 1920 - 70) = (970, 1850) up to (1070, 1900), hence 100 x 50.
    // With stretched anchors the offsets act as margins: 20 to 1060 is 1040 wide.
    const Case cases[] = {
        {"bottom-left corner", {0, 0}, {0, 0}, {10, 20}, {110, 70}, {10, 20, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {-110, -70}, {-10, -20}, {970, 1850, 100, 50}},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -50}, {50, 50}, {490, 910, 100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {20, 30}, {-20, -30}, {20, 30, 1040, 1860}},
        {"bottom strip", {0, 0}, {1, 0}, {0, 0}, {0, 240}, {0, 0, 1080, 240}},
    };
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& o = MakeWidget(canvas, "W", Rect(0, 0, 1, 1));
    WidgetRect* r = o.GetComponent<WidgetRect>();
    for (const Case& c : cases) {
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->offsetMin = c.offsetMin;
        r->offsetMax = c.offsetMax;
        ExpectRect(r->canvasRect(), c.canvasRect, c.name);
        const Rect s = c.canvasRect;
        // The screen is 540 wide for 1080 canvas units, so screen pixels are half the canvas
        // values.
        ExpectRect(r->screenRect(), Rect(s.x / 2, s.y / 2, s.width / 2, s.height / 2), c.name);
        EXPECT_EQ(r->size(), Vec2(s.width, s.height)) << c.name;
    }
}

TEST_F(WidgetRectTest, ChildrenLayOutInsideTheirParent) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& card = MakeWidget(canvas, "Card", Rect(100, 200, 400, 300));
    SceneObject& inner = scene().CreateObject("Inner", &card);
    WidgetRect* r = inner.AddComponent<WidgetRect>();
    // The anchors span the right half of the card, which covers x 100 to 500 and y 200 to 500. The
    // left edge is 300 + 10 = 310 and the right edge 500 - 10 = 490, so the child is 180 wide;
    // vertically it runs from 210 to 490.
    r->anchorMin = Vec2(0.5f, 0.f);
    r->anchorMax = Vec2(1.f, 1.f);
    r->offsetMin = Vec2(10, 10);
    r->offsetMax = Vec2(-10, -10);
    ExpectRect(r->parentCanvasRect(), Rect(100, 200, 400, 300), "parent");
    ExpectRect(r->canvasRect(), Rect(310, 210, 180, 280), "child");
    // A plain object in between (no rectangle) leaves the child laid out on the canvas.
    SceneObject& group = scene().CreateObject("Group", &canvas);
    SceneObject& loose = MakeWidget(group, "Loose", Rect(5, 6, 7, 8));
    ExpectRect(loose.GetComponent<WidgetRect>()->canvasRect(), Rect(5, 6, 7, 8), "under a plain object");
}

TEST_F(WidgetRectTest, AnchoredPositionAndSizeRoundTrip) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot;
    };
    const Case cases[] = {
        {"point anchors, centred pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"corner anchors, corner pivot", {1, 0}, {1, 0}, {1, 0}},
        {"stretched, low pivot", {0, 0}, {1, 1}, {0.25f, 0.1f}},
    };
    SceneObject& canvas = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        SceneObject& o = MakeWidget(canvas, c.name, Rect(0, 0, 1, 1));
        WidgetRect* r = o.GetComponent<WidgetRect>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        // The size delta is added to the span between the anchors. In the stretched case the
        // widget becomes 1080 + 120 = 1200 wide, while with point anchors it is just 120.
        r->SetSizeDelta(Vec2(120, 80));
        r->SetAnchoredPosition(Vec2(-30, 45));
        EXPECT_EQ(r->anchoredPosition(), Vec2(-30, 45)) << c.name;
        EXPECT_EQ(r->sizeDelta(), Vec2(120, 80)) << c.name;
        // The pivot sits at the anchors' reference point plus the anchored position.
        const Rect p = r->parentCanvasRect();
        const Vec2 aMin(p.width * c.anchorMin.x, p.height * c.anchorMin.y);
        const Vec2 aMax(p.width * c.anchorMax.x, p.height * c.anchorMax.y);
        // The pivot picks a point between the two anchors; when they coincide the second term is
        // zero. The stretched case gives (1080 * 0.25, 1920 * 0.1) = (270, 192), so its pivot must
        // land on (240, 237).
        const Vec2 reference = aMin + (aMax - aMin) * c.pivot;
        const Rect box = r->canvasRect();
        const Vec2 pivotPoint(box.x + box.width * c.pivot.x, box.y + box.height * c.pivot.y);
        EXPECT_NEAR(pivotPoint.x, reference.x - 30, 1e-3f) << c.name;
        EXPECT_NEAR(pivotPoint.y, reference.y + 45, 1e-3f) << c.name;
        // Resizing keeps the pivot where it is.
        r->SetSizeWithCurrentAnchors(0, 300);
        r->SetSizeWithCurrentAnchors(1, 50);
        EXPECT_NEAR(r->size().x, 300, 1e-3f) << c.name;
        EXPECT_NEAR(r->size().y, 50, 1e-3f) << c.name;
        EXPECT_NEAR(r->anchoredPosition().x, -30, 1e-3f) << c.name;
        EXPECT_NEAR(r->anchoredPosition().y, 45, 1e-3f) << c.name;
        // rect() is measured from the pivot, so its origin is negative for a pivot inside the box:
        // pivot (0.25, 0.1) on 300 x 50 gives (-75, -5).
        ExpectRect(r->rect(), Rect(-c.pivot.x * 300, -c.pivot.y * 50, 300, 50), c.name);
    }
}

TEST_F(WidgetRectTest, WorldPositionIsThePivotInScreenPixels) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& o = MakeWidget(canvas, "W", Rect(100, 200, 300, 100));
    WidgetRect* r = o.GetComponent<WidgetRect>();
    // Changing the pivot leaves the rectangle where it is and moves the point that position()
    // reports. The top-left corner is (100, 300) in canvas units, which is (50, 150) in pixels.
    r->pivot = Vec2(0, 1);
    EXPECT_EQ(r->position(), Vec3(50, 150, 0));
    r->SetPosition(Vec3(60, 140, 0));  // 10 px right, 10 px down = 20 units each
    ExpectRect(r->canvasRect(), Rect(120, 180, 300, 100), "moved");
    EXPECT_EQ(r->position(), Vec3(60, 140, 0));
}

TEST_F(WidgetRectTest, TurnedAndScaledWidgetsKeepTheirPivotAndCarryChildren) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& panel = MakeWidget(canvas, "Panel", Rect(200, 200, 400, 200));  // pivot at its centre (400, 300)
    SceneObject& child = MakeWidget(panel, "Child", Rect(0, 0, 100, 100));        // panel's bottom-left
    panel.transform().SetLocalScale(Vec3(0.5f, 0.5f, 1));
    // Corner 0 is the bottom-left, 2 the top-right and 3 the bottom-right. The order belongs to
    // the widget itself, so it turns along with it.
    auto corners = WidgetGeometry::ScreenCorners(*panel.GetComponent<WidgetRect>());
    EXPECT_NEAR(corners[0].x, 150, 1e-3f);  // (400 - 100) / 2
    EXPECT_NEAR(corners[0].y, 125, 1e-3f);  // (300 - 50) / 2
    EXPECT_NEAR(corners[2].x, 250, 1e-3f);
    EXPECT_NEAR(corners[2].y, 175, 1e-3f);
    corners = WidgetGeometry::ScreenCorners(*child.GetComponent<WidgetRect>());
    EXPECT_NEAR(corners[0].x, 150, 1e-3f);  // the child's corner moved with the panel's
    EXPECT_NEAR(corners[2].x, 175, 1e-3f);  // and it shrank too: 100 units * 0.5 / 2
    // A quarter turn spins the panel about its pivot: its right edge points up.
    panel.transform().SetLocalScale(Vec3(1));
    panel.transform().SetLocalEulerAngles(Vec3(0, 0, 90));
    const WidgetRect& pr = *panel.GetComponent<WidgetRect>();
    corners = WidgetGeometry::ScreenCorners(pr);
    EXPECT_NEAR(corners[3].x, 250, 1e-3f);  // bottom-right corner (600, 200) -> (500, 500)
    EXPECT_NEAR(corners[3].y, 250, 1e-3f);
    // The turned panel covers x 150 to 250 and y 50 to 250 on screen; before the turn it covered x
    // 100 to 300 and y 100 to 200. These two points each lie in just one of those areas.
    EXPECT_TRUE(WidgetGeometry::ContainsScreenPoint(pr, Vec2(200, 240)));   // inside once turned
    EXPECT_FALSE(WidgetGeometry::ContainsScreenPoint(pr, Vec2(280, 150)));  // inside before turning
    panel.transform().SetLocalScale(Vec3(0, 1, 1));
    // This point is the panel's own pivot, which no scale moves, and it still misses because a
    // widget squashed to zero width has no area to hit.
    EXPECT_FALSE(WidgetGeometry::ContainsScreenPoint(pr, Vec2(200, 150)));  // scaled flat
}

}  // namespace
}  // namespace sq::test
