// The quest arrow: hidden while the giver is in view, on the border of the view where the line
// from the player to the giver leaves it (each side, and behind the camera), turned by its offset
// from the screen centre; one arrow per giver; a giver on the player or on the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/WidgetGeometry.h"
#include "platform/ui/WidgetRect.h"
#include "quests/QuestNPC.h"
#include "targeting/ArrowIcon.h"
#include "targeting/ArrowTargetManager.h"
#include "targeting/TargetingScene.h"

namespace sq::test {
namespace {

// The headless screen is 540 x 960 pixels; the main camera sits at the origin looking along +Z
// with a vertical field of view of 60 degrees.
constexpr float kW = 540.f;
constexpr float kH = 960.f;
// Screen positions agree to this many pixels.
constexpr float kPixel = 0.5f;

class ArrowTest : public TargetingFixture {
  protected:
    void LoadArrowRig() {
        LoadSceneText(scene(), R"({"templates": [
            {"id": "Arrow", "name": "Arrow", "components": [
                {"type": "WidgetRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                                  "offsetMin": [-30, -50], "offsetMax": [30, 50]}},
                {"type": "Image", "fields": {"raycastTarget": false}},
                {"type": "ArrowIcon"}]}],
         "objects": [
            {"id": "MainCamera", "name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
            {"id": "ArrowCanvas", "name": "ArrowCanvas", "components": [{"type": "Canvas"}, {"type": "WidgetRect"}],
             "children": [
                {"id": "ArrowLayer", "name": "ArrowLayer", "components": [
                    {"type": "WidgetRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                      "offsetMin": [0, 0], "offsetMax": [0, 0]}},
                    {"type": "ArrowTargetManager", "fields": {"poiterIcon": "Arrow", "playerPos": "Player"}}]}]},
            {"id": "Player", "name": "Player", "position": [0, 0, 5]},
            {"id": "GiverA", "name": "GiverA", "position": [0, 0, 20], "components": [{"type": "QuestNPC"}]},
            {"id": "GiverB", "name": "GiverB", "position": [0, 0, 30], "components": [{"type": "QuestNPC"}]}]})");
        manager_ =
            scene().FindByPath("/ArrowCanvas/ArrowLayer")->GetComponent<ArrowTargetManager>();
        layer_ = scene().FindByPath("/ArrowCanvas/ArrowLayer");
        StepFrames(1);
    }
    QuestNPC& Giver(const char* name) { return *scene().Find(name)->GetComponent<QuestNPC>(); }
    void Put(const char* object, Vec3 at) {
        scene().FindByPath(std::string("/") + object)->transform().SetPosition(at);
    }
    /// Two frames: the arrow's first frame, then at least one physics step.
    void Settle() { StepFrames(2); }
    ArrowIcon& Arrow() { return *manager_->arrowIcon(); }
    bool ArrowShown() { return Arrow().gameObject().activeSelf(); }
    Vec3 ArrowAt() { return Arrow().GetComponent<WidgetRect>()->position(); }
    float ArrowTurn() { return Arrow().transform().eulerAngles().z; }
    /// Arrows under the manager's object that are not on their way out.
    int LiveArrows() {
        int n = 0;
        for (const SceneObject* c : layer_->children()) n += c->markedForDestroy() ? 0 : 1;
        return n;
    }

    ArrowTargetManager* manager_ = nullptr;
    SceneObject* layer_ = nullptr;
};

TEST_F(ArrowTest, TheArrowSitsWhereTheLineLeavesTheViewAndTurnsByItsOffsetFromTheCentre) {
    struct Case {
        const char* name;
        Vec3 player;
        Vec3 giver;
        bool shown;
        Vec2 screen;  // pixels
        float turn;   // Euler z, degrees in [0, 360)
    };
    const Case cases[] = {
        {"in view", Vec3(0.f, 0.f, 5.f), Vec3(1.f, 1.f, 20.f), false,
         Vec2(kW * 0.5f + kW * 0.5f * (1.f / 20.f) / (0.5625f * 0.57735f),
              kH * 0.5f + kH * 0.5f * (1.f / 20.f) / 0.57735f),
         225.f},
        {"right", Vec3(0.f, 0.f, 5.f), Vec3(50.f, 0.f, 5.f), true, Vec2(kW, kH * 0.5f), 270.f},
        {"left", Vec3(0.f, 0.f, 5.f), Vec3(-50.f, 0.f, 5.f), true, Vec2(0.f, kH * 0.5f), 90.f},
        {"top", Vec3(0.f, 0.f, 5.f), Vec3(0.f, 50.f, 5.f), true, Vec2(kW * 0.5f, kH), 180.f},
        {"bottom", Vec3(0.f, 0.f, 5.f), Vec3(0.f, -50.f, 5.f), true, Vec2(kW * 0.5f, 0.f), 0.f},
        {"behind the camera", Vec3(0.f, -1.f, 5.f), Vec3(0.f, -1.f, -30.f), true,
         Vec2(kW * 0.5f, 0.f), 0.f},
        {"behind the camera, to the left", Vec3(0.f, -1.f, 5.f), Vec3(-20.f, -1.f, -30.f), true,
         Vec2(0.f, 219.223f), 45.9955f},
    };
    LoadArrowRig();
    manager_->AddPointerToList(&Giver("GiverA"));
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("Player", c.player);
        Put("GiverA", c.giver);
        Settle();
        EXPECT_EQ(ArrowShown(), c.shown);
        EXPECT_NEAR(ArrowAt().x, c.screen.x, kPixel);
        EXPECT_NEAR(ArrowAt().y, c.screen.y, kPixel);
        const float turn = ArrowTurn();
        EXPECT_NEAR(std::min(std::fabs(turn - c.turn), 360.f - std::fabs(turn - c.turn)), 0.f,
                    1e-2f)
            << turn;
        EXPECT_NEAR(manager_->distanceQuestGet(), Distance(c.player, c.giver), 1e-4f);
        EXPECT_EQ(manager_->minDistanceGet() < manager_->distanceQuestGet(), c.shown);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(ArrowTest, TheOverlayCanvasDrawsTheArrowAtItsPixelsTurnedClockwiseOnTheRightEdge) {
    LoadArrowRig();
    manager_->AddPointerToList(&Giver("GiverA"));
    Put("GiverA", Vec3(50.f, 0.f, 5.f));
    Settle();
    // 60 x 100 canvas units are 30 x 50 pixels; a quarter turn clockwise lays the arrow on its
    // side.
    float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const Vec2 c : WidgetGeometry::ScreenCorners(*Arrow().GetComponent<WidgetRect>())) {
        lo = std::min(lo, c.x);
        hi = std::max(hi, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    EXPECT_NEAR(lo, kW - 25.f, kPixel);
    EXPECT_NEAR(hi, kW + 25.f, kPixel);
    EXPECT_NEAR(bottom, kH * 0.5f - 15.f, kPixel);
    EXPECT_NEAR(top, kH * 0.5f + 15.f, kPixel);
}

TEST_F(ArrowTest, AGiverOnThePlayerOrOnTheCameraLeavesTheArrowWhereItWas) {
    struct Case {
        const char* name;
        Vec3 giver;
        bool hidden;  // whether the case decides the visibility
    };
    const Case cases[] = {
        {"on the player", Vec3(0.f, 0.f, 5.f), true},
        {"on the camera", Vec3(0.f), false},
    };
    LoadArrowRig();
    manager_->AddPointerToList(&Giver("GiverA"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("GiverA", Vec3(50.f, 0.f, 5.f));
        Settle();
        ASSERT_TRUE(ArrowShown());
        const Vec3 before = ArrowAt();
        Put("GiverA", c.giver);
        Settle();
        const Vec3 at = ArrowAt();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << at;
        EXPECT_TRUE(std::isfinite(manager_->minDistanceGet()));
        if (c.hidden) {
            EXPECT_FALSE(ArrowShown());
            // The giver's point is the player's own, in the middle of the screen.
            EXPECT_NEAR(at.x, kW * 0.5f, kPixel);
            EXPECT_NEAR(at.y, kH * 0.5f, kPixel);
        } else {
            EXPECT_EQ(at, before);
            EXPECT_NEAR(ArrowTurn(), 270.f, 1e-2f);
        }
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(ArrowTest, OneArrowPerGiverMadeHiddenAndGoneWithTheQuest) {
    LoadArrowRig();
    Put("GiverA", Vec3(50.f, 0.f, 5.f));
    Put("GiverB", Vec3(-50.f, 0.f, 5.f));
    struct Step {
        const char* giver;  // nullptr: none
        int arrows;
        const char* pointsAt;
        bool sameArrow;  // the arrow of the step before
    };
    const Step steps[] = {
        {nullptr, 0, "", false},  // none without an arrow changes nothing
        {"GiverA", 1, "GiverA", false}, {"GiverA", 1, "GiverA", true},
        {"GiverB", 1, "GiverB", false}, {nullptr, 0, "", false},
        {nullptr, 0, "", false},        {"GiverA", 1, "GiverA", false},
    };
    ArrowIcon* last = nullptr;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.giver ? s.giver : "none");
        manager_->AddPointerToList(s.giver ? &Giver(s.giver) : nullptr);
        EXPECT_EQ(LiveArrows(), s.arrows);
        const QuestGiver* pointed = manager_->questNPC();
        EXPECT_EQ(pointed ? pointed->gameObject().name() : std::string(), s.pointsAt);
        ArrowIcon* arrow = manager_->arrowIcon();
        EXPECT_EQ(arrow != nullptr, s.arrows == 1);
        if (arrow && !s.sameArrow) {
            EXPECT_NE(arrow, last);
            // Made and hidden until a physics step after its first frame shows it (none runs at
            // time scale 0).
            time().SetTimeScale(0.f);
            StepFrames(1);
            EXPECT_FALSE(ArrowShown());
            time().SetTimeScale(1.f);
            StepFrames(2);
            EXPECT_TRUE(ArrowShown());
        }
        if (s.sameArrow) {
            EXPECT_EQ(arrow, last);
        }
        last = arrow;
        StepFrames(1);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(ArrowTest, ADestroyedGiverFreezesTheArrowUntilTheNextGiverIsNamed) {
    LoadArrowRig();
    manager_->AddPointerToList(&Giver("GiverA"));
    Put("GiverA", Vec3(50.f, 0.f, 5.f));
    Settle();
    const Vec3 at = ArrowAt();
    scene().Destroy(Giver("GiverA").gameObject());
    StepFrames(1);
    Put("Player", Vec3(0.f, 2.f, 5.f));
    Settle();
    EXPECT_TRUE(ArrowShown());
    EXPECT_EQ(ArrowAt(), at);
    manager_->AddPointerToList(&Giver("GiverB"));
    Settle();
    EXPECT_EQ(LiveArrows(), 1);
    EXPECT_FALSE(ArrowShown()) << "GiverB stands in view";
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(ArrowTest, TheTurnIsTheAngleFromUpNegatedToTheLeft) {
    LoadArrowRig();
    manager_->AddPointerToList(&Giver("GiverA"));
    StepFrames(1);
    const struct {
        Vec2 direction;
        float turn;
    } cases[] = {
        {Vec2(-270.f, 0.f), 270.f}, {Vec2(270.f, 0.f), 90.f},  {Vec2(0.f, -480.f), 180.f},
        {Vec2(0.f, 480.f), 0.f},    {Vec2(-1.f, -1.f), 225.f}, {Vec2(3.f, 3.f), 45.f},
        {Vec2(0.f), 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.direction));
        Arrow().transform().SetEulerAngles(Vec3(0.f, 0.f, 33.f));
        Arrow().RotateToDirection(c.direction);
        EXPECT_NEAR(ArrowTurn(), c.turn, 1e-3f);
        EXPECT_NEAR(Arrow().transform().eulerAngles().x, 0.f, 1e-3f);
    }
}

// The turn mirrors left and right; the drawn glyph makes up for it. On every edge and corner
// the glyph (pointing down at rest) must point from the screen's middle out towards the giver,
// and sit its inset inside the exit point.
TEST_F(ArrowTest, TheDrawnGlyphPointsOutwardsOnEveryEdgeAndSitsInside) {
    LoadArrowRig();
    manager_->AddPointerToList(&Giver("GiverA"));
    StepFrames(1);
    SceneObject& glyphObject = scene().CreateObject("Glyph", &Arrow().gameObject());
    WidgetRect* glyph = glyphObject.AddComponent<WidgetRect>();
    glyph->anchorMin = glyph->anchorMax = Vec2(0.5f, 0.5f);
    glyph->offsetMin = Vec2(-20.f, -20.f);
    glyph->offsetMax = Vec2(20.f, 20.f);
    Arrow()._glyph = glyph;
    Arrow()._glyphInset = 60.f;
    const Vec2 cases[] = {Vec2(-270.f, 0.f), Vec2(270.f, 0.f), Vec2(0.f, -480.f), Vec2(0.f, 480.f),
                          Vec2(-1.f, -1.f),  Vec2(3.f, 3.f),   Vec2(2.f, -5.f)};
    for (const Vec2 toCentre : cases) {
        SCOPED_TRACE(::testing::PrintToString(toCentre));
        Arrow().RotateToDirection(toCentre);
        const auto corners = WidgetGeometry::ScreenCorners(*glyph);
        // Corners run bottom-left, top-left, top-right, bottom-right: "down" is top to bottom.
        const Vec2 down = glm::normalize(corners[0] - corners[1]);
        const Vec2 outwards = glm::normalize(-toCentre);
        EXPECT_NEAR(down.x, outwards.x, 1e-3f);
        EXPECT_NEAR(down.y, outwards.y, 1e-3f);
        const auto arrowCorners = WidgetGeometry::ScreenCorners(*Arrow().GetComponent<WidgetRect>());
        const Vec2 arrowMiddle = (arrowCorners[0] + arrowCorners[2]) * 0.5f;
        const Vec2 glyphMiddle = (corners[0] + corners[2]) * 0.5f;
        // 60 canvas units are 30 pixels on this canvas.
        const Vec2 inset = glyphMiddle - arrowMiddle;
        EXPECT_NEAR(glm::length(inset), 30.f, kPixel);
        EXPECT_GT(glm::dot(inset, toCentre), 0.f) << "inside, towards the middle";
    }
}

TEST_F(ArrowTest, TheSceneMustGiveTheTemplateThePlayerAndACanvas) {
    struct Case {
        const char* manager;  // the manager's fields
        bool inCanvas;
        const char* error;
    };
    const Case cases[] = {
        {R"({"playerPos": "P"})", true, "poiterIcon naming the arrow template"},
        {R"({"poiterIcon": "Live", "playerPos": "P"})", true,
         "poiterIcon naming the arrow template"},
        {R"({"poiterIcon": "Arrow"})", true, "playerPos naming the player's object"},
        {R"({"poiterIcon": "Arrow", "playerPos": "P"})", false, "inside a Canvas"},
    };
    // A live arrow object "Live" (not a template), the player "P", and the manager "M".
    const std::string live = R"({"id": "P", "name": "P"},
        {"id": "Live", "name": "Live", "components": [{"type": "WidgetRect"}, {"type": "ArrowIcon"}]})";
    const std::string arrowTemplate = R"({"id": "Arrow", "name": "Arrow", "components": [
        {"type": "WidgetRect"}, {"type": "ArrowIcon"}]})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string manager = std::string(R"({"id": "M", "name": "M", "components": [
            {"type": "ArrowTargetManager", "fields": )") +
                                    c.manager + "}]}";
        const std::string placed =
            c.inCanvas ? R"({"name": "C", "components": [{"type": "Canvas"}], "children": [)" +
                             manager + "]}"
                       : manager;
        const std::string error =
            LoadError(scene(), R"({"templates": [)" + arrowTemplate + R"(], "objects": [)" + live +
                                   ", " + placed + "]}");
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_NE(
        LoadError(scene(),
                  R"({"templates": [{"name": "Bare", "components": [{"type": "ArrowIcon"}]}]})")
            .find("a WidgetRect on the arrow's own object"),
        std::string::npos);
}

}  // namespace
}  // namespace sq::test
