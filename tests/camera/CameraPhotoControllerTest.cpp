// Camera mode, the live view's set-up and the zoom.
#include <gtest/gtest.h>

#include <string>

#include "camera/PhotoFixture.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/WidgetRect.h"
#include "targeting/TargetIconManager.h"
#include "support/Tolerances.h"

namespace sq {
namespace {

class CameraPhotoControllerTest : public test::PhotoFixture {
protected:
    /// Field-of-view noise after a frame-by-frame sum of 1/60 s steps (degrees).
};

TEST_F(CameraPhotoControllerTest, FirstFrameSizesTheLiveViewAndStartsLowered) {
    Load();
    CameraPhotoController& p = photo();
    // 1080 x 1920 canvas units at ratio 3.
    ASSERT_NE(p.renderTexture(), nullptr);
    // 1080 / 3 = 360 and 1920 / 3 = 640.
    EXPECT_EQ(p.renderTexture()->width(), 360);
    EXPECT_EQ(p.renderTexture()->height(), 640);
    EXPECT_EQ(camera().targetTexture, p.renderTexture());
    EXPECT_EQ(Obj("/Camera Canvas/Photo Screen/Live View").GetComponent<RawImage>()->renderTexture(), p.renderTexture());
    // The widgets take the full canvas size, not the reduced texture size, so the small picture is
    // stretched over the screen.
    for (const char* widget : {"/Camera Canvas/Photo Screen/Live View", "/Camera Canvas/Photo Screen/Still"}) {
        SCOPED_TRACE(widget);
        EXPECT_EQ(Obj(widget).GetComponent<WidgetRect>()->size(), Vec2(1080.f, 1920.f));
    }
    EXPECT_EQ(test::GetField(p, "canvasWidth"), 1080.f);
    EXPECT_EQ(test::GetField(p, "canvasHeight"), 1920.f);
    EXPECT_EQ(p.defaultValueZoom(), 60.f);
    EXPECT_EQ(slider().value(), 60.f);
    EXPECT_FALSE(p.isTurnOn());
    // True although the camera is lowered, so this flag alone does not say that the camera is up.
    EXPECT_TRUE(p.canPhoto());
    EXPECT_TRUE(Shown("Gray Overlay"));
    for (const char* hidden : {"Continue Button", "Target UI", "Icon Layer", "Camera Controls"}) {
        EXPECT_FALSE(Shown(hidden)) << hidden;
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

// One row of the size table: the screen in pixels, the canvas reference size, the reduction ratio,
// and the texture size expected from them.
struct TargetSizeCase {
    int screenWidth, screenHeight;
    float referenceWidth, referenceHeight;
    int ratio;
    int width, height;
};

class RenderTargetSizeTest : public test::PhotoFixture, public ::testing::WithParamInterface<TargetSizeCase> {};

TEST_P(RenderTargetSizeTest, IsTheTruncatedCanvasOverTheRatio) {
    const TargetSizeCase& c = GetParam();
    // Has to come before Load, because the texture already has its size when Load returns.
    Screen::SetSize(c.screenWidth, c.screenHeight);
    // Matched by height, so the canvas width is screen width × reference height / screen height.
    Load(R"("_reduceSizeRenderTextureRation": )" + std::to_string(c.ratio), "",
         R"({"referenceResolution": [)" + std::to_string(c.referenceWidth) + ", " +
             std::to_string(c.referenceHeight) + R"(], "matchWidthOrHeight": 1})");
    ASSERT_NE(photo().renderTexture(), nullptr);
    EXPECT_EQ(photo().renderTexture()->width(), c.width);
    EXPECT_EQ(photo().renderTexture()->height(), c.height);
    EXPECT_EQ(Errors(), 0) << LogText();
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderTargetSizeTest,
                         ::testing::Values(TargetSizeCase{540, 960, 1080, 1920, 3, 360, 640},
                                           // A canvas 100.9 units wide: 100 div 3 = 33.
                                           TargetSizeCase{1009, 10000, 100, 1000, 3, 33, 333},
                                           TargetSizeCase{540, 960, 1080, 1920, 1, 1080, 1920},
                                           // Below 1 counts as 1: no division by zero.
                                           TargetSizeCase{540, 960, 1080, 1920, 0, 1080, 1920},
                                           TargetSizeCase{540, 960, 1080, 1920, -4, 1080, 1920},
                                           // A ratio beyond the canvas still leaves one pixel.
                                           TargetSizeCase{540, 960, 1080, 1920, 5000, 1, 1},
                                           // A screen far wider than tall: 88500 canvas units would
                                           // ask for 29500 pixels, past what a GL makes; the ratio
                                           // grows to 44 so that the longest side stays within 2048.
                                           TargetSizeCase{2950, 64, 1080, 1920, 3, 2011, 43},
                                           TargetSizeCase{6000, 64, 1080, 1920, 3, 2045, 21}));

TEST_F(CameraPhotoControllerTest, RaisingResetsTheZoomAndLoweringRunsTheCallbackOnce) {
    Load();
    Raise();
    EXPECT_TRUE(photo().isTurnOn());
    EXPECT_FALSE(Shown("Gray Overlay"));
    EXPECT_EQ(probe().lowered, 0);
    // Raising shows neither the controls nor the target interface: the model's animation does.
    EXPECT_FALSE(Shown("Camera Controls"));
    EXPECT_FALSE(Shown("Target UI"));
    // 60 / 100: the value over the upper end of the zoom range, not its place within 20..100,
    // which would be 0.5.
    EXPECT_FLOAT_EQ(photo().GetValueScaleZoom(), 0.6f);

    // Zoom in, lower, raise again: every raise starts from the default zoom.
    slider().SetValue(30.f);
    // Longer than the two-second transition, so the field of view has landed exactly on 30 and can
    // be compared without a tolerance.
    StepSeconds(2.5);
    EXPECT_EQ(camera().fieldOfView, 30.f);
    // Shown by hand, since raising does not do it; otherwise the checks after lowering would have
    // nothing to see hidden.
    photo().TurnUITarget(true);
    photo().TurnCamera(probe().LoweredCallback());
    EXPECT_FALSE(photo().isTurnOn());
    EXPECT_EQ(probe().lowered, 1);
    EXPECT_TRUE(Shown("Gray Overlay"));
    EXPECT_FALSE(Shown("Target UI"));
    EXPECT_FALSE(Shown("Icon Layer"));

    // This call raises the camera, so the callback passed with it is not run and the count stays
    // at 1.
    photo().TurnCamera(probe().LoweredCallback());
    EXPECT_EQ(probe().lowered, 1);
    // No frame has run since the view stood at 30, so the reset is immediate and not a two-second
    // glide.
    EXPECT_EQ(camera().fieldOfView, 60.f);
    EXPECT_EQ(slider().value(), 60.f);
    EXPECT_FLOAT_EQ(photo().GetValueScaleZoom(), 0.6f);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(CameraPhotoControllerTest, RaisingStartsANewPhotoInTheRegistry) {
    Load();
    TargetIconManager& registry = *TargetIconManager::Instance();
    // Puts one entry in the tally, so that the raise below has something to clear.
    registry.EffectTargetConnectObject(true, TypeObjectTarget::bird);
    ASSERT_EQ(registry.objectTargetIdCurrent().size(), 1u);
    Raise();
    EXPECT_TRUE(registry.objectTargetIdCurrent().empty());
    // Lowering leaves the tally alone.
    registry.EffectTargetConnectObject(true, TypeObjectTarget::bird);
    // An empty callback is accepted when lowering; the error check at the end covers this.
    photo().TurnCamera(Callback<>());
    EXPECT_EQ(registry.objectTargetIdCurrent().size(), 1u);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(CameraPhotoControllerTest, ToggleIsRefusedWhileAPhotoIsTaken) {
    Load();
    Raise();
    // Starts the photo, and no frame is stepped before the toggle, so the refusal has to hold from
    // the very moment of the shutter.
    Shutter();
    photo().TurnCamera(probe().LoweredCallback());
    EXPECT_TRUE(photo().isTurnOn());
    EXPECT_EQ(probe().lowered, 0);
    StepSeconds(kEndAt);
    photo().TurnCamera(probe().LoweredCallback());
    EXPECT_FALSE(photo().isTurnOn());
    // 1 and not 2: the callback of the refused call was dropped, not kept until the photo ended.
    EXPECT_EQ(probe().lowered, 1);
}

TEST_F(CameraPhotoControllerTest, ZoomIsALinearChangeOverChangeSpeedFromTheLatestValue) {
    Load();
    Raise();
    StepSeconds(2.0);  // the raise's own transition to the default ends
    ASSERT_EQ(camera().fieldOfView, 60.f);

    slider().SetValue(30.f);
    // The first step runs inside the notification; 59 more frames make exactly one second.
    StepFrames(59);
    EXPECT_NEAR(camera().fieldOfView, 45.f, test::kAngleToleranceDeg);
    EXPECT_FLOAT_EQ(photo().GetValueScaleZoom(), 0.3f);

    // The second change starts from where the first got to and lasts two full seconds.
    slider().SetValue(40.f);
    StepFrames(59);
    EXPECT_NEAR(camera().fieldOfView, 42.5f, test::kAngleToleranceDeg);
    StepFrames(59);
    EXPECT_NEAR(camera().fieldOfView, 40.f + 1.f / 120.f * 5.f, test::kAngleToleranceDeg);
    StepFrames(1);
    EXPECT_NEAR(camera().fieldOfView, 40.f, test::kAngleToleranceDeg);
    // Ended: exactly the target, and no further change.
    StepFrames(2);
    EXPECT_EQ(camera().fieldOfView, 40.f);
    EXPECT_EQ(test::GetField(photo(), "targetFieldOfView"), 40.f);
    EXPECT_FLOAT_EQ(photo().GetValueScaleZoom(), 0.4f);
}

TEST_F(CameraPhotoControllerTest, ZoomWithoutDurationJumpsAtOnce) {
    Load();
    for (float speed : {0.f, -1.f}) {
        SCOPED_TRACE(speed);
        photo().changeSpeed = speed;
        // Gives 30 for speed 0 and 31 for speed -1. The targets differ so that the second pass
        // cannot succeed on the value left by the first.
        const float target = 30.f - speed;
        slider().SetValue(target);
        // Checked without stepping a frame, so the jump must happen inside the slider's
        // notification. It also works with the camera lowered.
        EXPECT_EQ(camera().fieldOfView, target);
    }
}

TEST_F(CameraPhotoControllerTest, LookupWithoutOneInTheSceneMakesOne) {
    CameraPhotoController* made = CameraPhotoController::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "CameraPhotoController");
    // The scale is 0 here, not the 0.6 of the loaded scene, because this controller has had no
    // set-up.
    EXPECT_EQ(made->GetValueScaleZoom(), 0.f);
    // A second lookup returns the same object and does not make another.
    EXPECT_EQ(CameraPhotoController::Instance(), made);
}

// Both controllers load disabled, so that each can be enabled at a chosen moment. If one removed
// the other as a duplicate, a Find below would return null.
TEST_F(CameraPhotoControllerTest, OwnCreationStepNeitherRegistersNorRemovesDuplicates) {
    test::LoadSceneText(scene(), R"({"objects": [
        {"name": "First", "components": [{"type": "CameraPhotoController", "enabled": false}]},
        {"name": "Second", "components": [{"type": "CameraPhotoController", "enabled": false}]}
    ]})");
    StepFrames(1);
    ASSERT_NE(scene().Find("First"), nullptr);
    ASSERT_NE(scene().Find("Second"), nullptr);
    CameraPhotoController* first = scene().Find("First")->GetComponent<CameraPhotoController>();
    first->SetEnabled(true);
    // The lookup takes the first active one in scene order and keeps it.
    EXPECT_EQ(CameraPhotoController::Instance(), first);
    // A second active controller does not displace the one the lookup has kept.
    scene().Find("Second")->GetComponent<CameraPhotoController>()->SetEnabled(true);
    EXPECT_EQ(CameraPhotoController::Instance(), first);
}

// A piece of JSON merged into the controller's fields, and the text the load error must contain.
struct LoadCase {
    std::string fields;
    std::string mentions;  // empty: loads
};

TEST_F(CameraPhotoControllerTest, LoaderRejectsAZoomRangeThatCannotWork) {
    // The names follow zoom strength, not the number: the strongest zoom is the smallest field of
    // view, so _maxValueZoom holds the lower bound and _minValueZoom the upper. That is why 120 is
    // refused as a maximum, and why the last row, with 20 and 100, loads.
    const LoadCase cases[] = {
        {R"("_minValueZoom": 0)", "_minValueZoom above 0"},
        {R"("_minValueZoom": -100)", "_minValueZoom above 0"},
        {R"("_maxValueZoom": 0)", "_maxValueZoom"},
        {R"("_maxValueZoom": 120)", "_maxValueZoom <= _minValueZoom"},
        // The slider must span the zoom range (20..100 in the scene).
        {R"("_maxValueZoom": 30)", "_fieldOfViewSlider's minValue"},
        {R"("_renderTexture": {"width": 0, "height": 4})", "render texture"},
        {R"("takePhotoTime": true)", "routines are started while playing"},
        {R"("_renderTexture": {"width": 360, "height": 640})", ""},
        {R"("_maxValueZoom": 20, "_minValueZoom": 100)", ""},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.fields);
        // A new scene for each row, so objects from an earlier load cannot affect the next result.
        Scene fresh;
        const std::string error =
            test::LoadError(fresh, R"({"objects": [)" + test::PhotoSceneObjects(c.fields) + "]}");
        if (c.mentions.empty()) {
            EXPECT_EQ(error, "");
        } else {
            // Only a part of the message is compared, so its other wording may change; the full
            // text is printed on failure.
            EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace sq
