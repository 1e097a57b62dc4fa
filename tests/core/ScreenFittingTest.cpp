#include <gtest/gtest.h>

#include <string>

#include "core/CanvasScale.h"
#include "core/CoreTypes.h"
#include "core/DebugText.h"
#include "core/FixCameraAspectRadio.h"
#include "core/GameManager.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/WidgetRect.h"
#include "support/TestScene.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

using test::LoadError;
using test::LoadSceneText;

// A zone under a canvas, fitted by a CanvasScale, and a camera fitted by a FixCameraAspectRadio.
// The zone starts with non-zero offsets so the test sees them cleared.
std::string FittingScene(const std::string& ratio, const std::string& aspect) {
    // Both arguments are JSON array text such as [3, 4], spliced in as it stands. An empty one
    // leaves its field out: ratio then takes its default, while a scene without aspect is rejected
    // by the loader. The ratio fragment brings its own leading comma because it follows
    // zoneScreen; aspect is the sole field of its component.
    return R"({"objects": [
        {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "WidgetRect"}],
         "children": [{"id": "zone", "name": "Zone", "components": [
             {"type": "WidgetRect", "fields": {"offsetMin": [-7, -3], "offsetMax": [5, 9]}}]}]},
        {"id": "fit", "name": "Fit", "components": [
             {"type": "CanvasScale", "fields": {"zoneScreen": "zone")" +
           (ratio.empty() ? "" : R"(, "ratio": )" + ratio) + R"(}}]},
        {"id": "cam", "name": "Cam", "tag": "MainCamera", "components": [
             {"type": "Camera"},
             {"type": "FixCameraAspectRadio", "fields": {)" +
           (aspect.empty() ? "" : R"("aspect": )" + aspect) + R"(}}]}
    ]})";
}

class ScreenFittingTest : public test::SceneFixture {
protected:
    ScreenFittingTest() {
        RegisterCoreTypes();
        RegisterUiTypes();
        RegisterRenderTypes();
    }

    // Zone and Cam look in the fixture's own scene and dereference unchecked, so they work only
    // after FittingScene has been loaded there. Tests that build a separate Scene must search that
    // one.
    WidgetRect& Zone() { return *scene().Find("Zone")->GetComponent<WidgetRect>(); }
    Camera& Cam() { return *scene().Find("Cam")->GetComponent<Camera>(); }
};

// Fractions such as 0.1 and 0.8 have no exact float form, so computed values are compared within
// this margin.
constexpr float kFloatTolerance = 1e-6f;

// Anchors are fractions of the screen, from 0 to 1 on each axis.
struct ZoneCase {
    int width, height;
    Vec2 anchorMin, anchorMax;
};

TEST_F(ScreenFittingTest, CanvasScaleFitsTheZoneToTheDefaultRatioOnEachScreen) {
    const ZoneCase cases[] = {
        {300, 500, {0.f, 0.125f}, {1.f, 0.875f}},  // narrower than 4:5: horizontal band
        {960, 600, {0.25f, 0.f}, {0.75f, 1.f}},    // wider: vertical band
        {400, 500, {0.f, 0.f}, {1.f, 1.f}},        // exactly 4:5: the whole screen
    };
    // At 300x500 the full width at 4:5 needs a height of 300 * 5 / 4 = 375, which is 0.75 of the
    // screen; the spare 0.25 is split evenly, giving 0.125 to 0.875. At 960x600 the full height
    // needs a width of 480, half the screen, giving 0.25 to 0.75.
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Fitting happens once per scene, so a scene reused across cases would keep the result of
        // the first.
        Scene fresh;
        fresh.time().SetFixedStep(1.0 / 60.0);
        // Must come before the Tick, which is when the fit reads the size.
        Screen::SetSize(c.width, c.height);
        LoadSceneText(fresh, FittingScene("", "[3, 4]"));
        fresh.Tick();
        const WidgetRect& zone = *fresh.Find("Zone")->GetComponent<WidgetRect>();
        EXPECT_NEAR(zone.anchorMin.x, c.anchorMin.x, kFloatTolerance);
        EXPECT_NEAR(zone.anchorMin.y, c.anchorMin.y, kFloatTolerance);
        EXPECT_NEAR(zone.anchorMax.x, c.anchorMax.x, kFloatTolerance);
        EXPECT_NEAR(zone.anchorMax.y, c.anchorMax.y, kFloatTolerance);
        EXPECT_EQ(zone.offsetMin, Vec2(0.f));
        EXPECT_EQ(zone.offsetMax, Vec2(0.f));
    }
}

// Unlike the zone's pair of corners, the viewport is a position followed by a width and height,
// again in fractions of the screen.
struct ViewportCase {
    int width, height;
    Rect viewport;
};

TEST_F(ScreenFittingTest, FixCameraAspectRadioNarrowsTheViewportToTheDesignRatio) {
    const ViewportCase cases[] = {
        {300, 500, {0.f, 0.1f, 1.f, 0.8f}},   // taller than 3:4: bars top and bottom
        {600, 400, {0.25f, 0.f, 0.5f, 1.f}},  // wider: bars left and right
        {300, 400, {0.f, 0.f, 1.f, 1.f}},     // exactly 3:4: no bars
    };
    // At 300x500 the full width at 3:4 needs a height of 400, or 0.8 of the screen, leaving bars
    // of 0.1 above and below. At 600x400 the full height needs a width of 300, or 0.5, leaving
    // 0.25 on each side.
    for (const ViewportCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Scene fresh;
        fresh.time().SetFixedStep(1.0 / 60.0);
        Screen::SetSize(c.width, c.height);
        LoadSceneText(fresh, FittingScene("", "[3, 4]"));
        fresh.Tick();
        const Camera& cam = *fresh.Find("Cam")->GetComponent<Camera>();
        EXPECT_NEAR(cam.rect.x, c.viewport.x, kFloatTolerance);
        EXPECT_NEAR(cam.rect.y, c.viewport.y, kFloatTolerance);
        EXPECT_NEAR(cam.rect.width, c.viewport.width, kFloatTolerance);
        EXPECT_NEAR(cam.rect.height, c.viewport.height, kFloatTolerance);
        EXPECT_EQ(fresh.Find("Cam")->GetComponent<FixCameraAspectRadio>()->camera(), &cam);
    }
}

TEST_F(ScreenFittingTest, FittingStartsAtTheFirstFrameAndFollowsTheScreenWhileEnabled) {
    Screen::SetSize(300, 500);
    LoadSceneText(scene(), FittingScene("[4, 5]", "[3, 4]"));
    // Not before the first frame.
    EXPECT_EQ(Zone().offsetMin, Vec2(-7.f, -3.f));
    EXPECT_EQ(Cam().rect.height, 1.f);
    StepFrames(1);
    EXPECT_NEAR(Zone().anchorMin.y, 0.125f, kFloatTolerance);
    EXPECT_NEAR(Cam().rect.height, 0.8f, kFloatTolerance);

    // A resized window or a turned phone: both fit again in the next frame.
    Screen::SetSize(960, 600);
    StepFrames(1);
    EXPECT_NEAR(Zone().anchorMin.x, 0.25f, kFloatTolerance);
    EXPECT_NEAR(Zone().anchorMax.x, 0.75f, kFloatTolerance);
    EXPECT_NEAR(Zone().anchorMin.y, 0.f, kFloatTolerance);
    EXPECT_NEAR(Cam().rect.width, 0.46875f, kFloatTolerance);
    EXPECT_NEAR(Cam().rect.x, 0.265625f, kFloatTolerance);

    // Switched off, a fitting stays as it was applied.
    scene().Find("Fit")->GetComponent<CanvasScale>()->SetEnabled(false);
    scene().Find("Cam")->GetComponent<FixCameraAspectRadio>()->SetEnabled(false);
    Screen::SetSize(300, 500);
    StepFrames(2);
    EXPECT_NEAR(Zone().anchorMin.x, 0.25f, kFloatTolerance);
    EXPECT_NEAR(Cam().rect.width, 0.46875f, kFloatTolerance);
}

TEST_F(ScreenFittingTest, CameraIsClearedToOpaqueBlackBeforeItCullsOnceFitted) {
    Screen::SetSize(300, 500);
    LoadSceneText(scene(), FittingScene("", "[3, 4]"));
    auto* fit = scene().Find("Cam")->GetComponent<FixCameraAspectRadio>();
    fit->OnCameraPreCull();  // not fitted yet: nothing to clear around
    EXPECT_FALSE(Cam().TakeFullClear().has_value());
    StepFrames(1);
    fit->OnCameraPreCull();
    const std::optional<Color> clear = Cam().TakeFullClear();
    // Stops the test here when no clear was requested, since the next line dereferences the
    // optional.
    ASSERT_TRUE(clear.has_value());
    EXPECT_EQ(clear->ToVec4(), Vec4(0.f, 0.f, 0.f, 1.f));
}

// The mentions text is the field name that the load error has to contain.
struct BadValueCase {
    std::string ratio, aspect;
    std::string mentions;
};

// Each case spoils one field and keeps the other valid, so the error can be tied to that field.
// Negative numbers are tried as well as zero, because the rule is above 0 and not merely non-zero.
TEST_F(ScreenFittingTest, LoaderRejectsRatiosThatWouldDivideByZero) {
    const BadValueCase cases[] = {
        {"[0, 5]", "[3, 4]", "ratio"},   {"[4, 0]", "[3, 4]", "ratio"},
        {"[4, -5]", "[3, 4]", "ratio"},  {"[4, 5]", "[0, 4]", "aspect"},
        {"[4, 5]", "[3, -4]", "aspect"}, {"[4, 5]", "", "aspect"},  // aspect has no default
    };
    for (const BadValueCase& c : cases) {
        SCOPED_TRACE("ratio " + c.ratio + ", aspect " + c.aspect);
        Scene fresh;
        const std::string error = LoadError(fresh, FittingScene(c.ratio, c.aspect));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find("above 0"), std::string::npos) << error;
        EXPECT_TRUE(fresh.roots().empty()) << "nothing is loaded half-way";
    }
    // The same scene with good values loads without error, which shows that the failures above
    // come from the values and not from the scene text.
    EXPECT_EQ(LoadError(scene(), FittingScene("[4, 5]", "[3, 4]")), "");
}

TEST_F(ScreenFittingTest, GameManagerAppliesStartUpSettingsAtCreation) {
    // Both settings start at the opposite of what is expected, so the checks pass only if creating
    // the manager changes them.
    time().SetTargetFrameRate(30);
    Screen::SetMultiTouchEnabled(true);
    LoadSceneText(scene(), R"({"objects": [{"name": "Game", "components": [{"type": "GameManager"}]}]})");
    // Before any frame has run.
    EXPECT_EQ(time().targetFrameRate(), GameManager::kTargetFrameRate);
    EXPECT_EQ(GameManager::kTargetFrameRate, 60);
    EXPECT_FALSE(Screen::multiTouchEnabled());
}

TEST_F(ScreenFittingTest, GameManagerSwitchesEveryFittingOffAndOnAndTheFitStays) {
    Screen::SetSize(300, 500);
    LoadSceneText(scene(), FittingScene("", "[3, 4]"));
    SceneObject& game = scene().CreateObject("Game");
    auto* manager = game.AddComponent<GameManager>();
    // The entries are names of scene objects; the field ends up referring to the matching
    // component on each.
    test::SetField(*manager, "canvasScale", Json::array({"Fit"}));
    test::SetField(*manager, "fixCameraAspectRadio", Json::array({"Cam"}));
    auto* zoneFit = scene().Find("Fit")->GetComponent<CanvasScale>();
    auto* camFit = scene().Find("Cam")->GetComponent<FixCameraAspectRadio>();
    StepFrames(1);

    // As a button bound in the scene calls them: by name.
    const ComponentType& type = manager->type();
    ASSERT_NE(type.FindOperation("TurnOffCanvasScale"), nullptr);
    ASSERT_NE(type.FindOperation("TurnOnCanvasScale"), nullptr);
    // One operation switches both lists, the camera fitters included, although its name speaks
    // only of the canvas. The fitted anchors and viewport keep their values while the components
    // are off.
    type.FindOperation("TurnOffCanvasScale")->call(*manager, {});
    EXPECT_FALSE(zoneFit->enabled());
    EXPECT_FALSE(camFit->enabled());
    EXPECT_NEAR(Zone().anchorMin.y, 0.125f, kFloatTolerance);
    EXPECT_NEAR(Cam().rect.height, 0.8f, kFloatTolerance);

    type.FindOperation("TurnOnCanvasScale")->call(*manager, {});
    EXPECT_TRUE(zoneFit->enabled());
    EXPECT_TRUE(camFit->enabled());
}

TEST_F(ScreenFittingTest, GameManagerSkipsADestroyedEntryAndSwitchesTheRest) {
    LoadSceneText(scene(), FittingScene("", "[3, 4]"));
    SceneObject& spare = scene().CreateObject("Spare");
    spare.AddComponent<CanvasScale>();
    auto* manager = scene().CreateObject("Game").AddComponent<GameManager>();
    // The destroyed entry comes first, so a loop that stopped at it would leave Fit enabled and
    // fail the test. The field is set while Spare still exists; after the frame step the spare
    // reference must not be used.
    test::SetField(*manager, "canvasScale", Json::array({"Spare", "Fit"}));
    scene().Destroy(spare);
    StepFrames(1);
    manager->TurnOffCanvasScale();
    EXPECT_FALSE(scene().Find("Fit")->GetComponent<CanvasScale>()->enabled());
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(ScreenFittingTest, ShowDebugOnScreenAppendsWithoutSeparator) {
    // The m_Text value is the id of this same object, whose Text component receives the output. It
    // is not text to show, which is why the result is xy without debug in front.
    LoadSceneText(scene(), R"({"objects": [{"id": "debug", "name": "Debug", "components": [
        {"type": "Text"}, {"type": "DebugText", "fields": {"m_Text": "debug"}}]}]})");
    DebugText* debug = DebugText::Instance();
    // Makes sure the lookup returned the component loaded from the scene and not one created on
    // demand.
    ASSERT_EQ(debug, scene().Find("Debug")->GetComponent<DebugText>());
    debug->ShowDebugOnScreen("x");
    debug->ShowDebugOnScreen("y");
    EXPECT_EQ(scene().Find("Debug")->GetComponent<Text>()->text, "xy");
    // Reachable by name too (a button or a script).
    debug->type().FindOperation("ShowDebugOnScreen")->call(*debug, std::string("!"));
    EXPECT_EQ(scene().Find("Debug")->GetComponent<Text>()->text, "xy!");
}

}  // namespace
}  // namespace sq
