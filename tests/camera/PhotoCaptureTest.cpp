// The photo sequence (real-time steps), the capture and crop, and the in-world picture, without
// rendering: an undrawn render texture captures black.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/PhotoFixture.h"
#include "camera/PhotoOutPut.h"
#include "platform/render/Capture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/WidgetRect.h"

namespace sq {
namespace {

using Block = CameraPhotoController::CropBlock;

// Tests here share one rhythm: Load, Raise, Shutter, then StepSeconds to a step of the sequence.
// Load has to come first, because Obj throws when a path is not in the scene and the probe is
// created only there.
class PhotoCaptureTest : public test::PhotoFixture {
protected:
    bool IgnoresReversed() { return Obj("/Camera Canvas").GetComponent<GraphicRaycaster>()->ignoreReversedGraphics; }
    PhotoOutPut& board() { return *Obj("/Photo Board").GetComponent<PhotoOutPut>(); }
    /// Sets the photo frame zone's size in canvas units.
    void SetZone(float w, float h) {
        // Axis 0 is the width and axis 1 the height. The zone is part of the loaded scene, so call
        // this after Load, and before the shutter so that the crop is taken with the new size.
        WidgetRect& zone = *Obj("/Camera Canvas/Frame Zone").GetComponent<WidgetRect>();
        zone.SetSizeWithCurrentAnchors(0, w);
        zone.SetSizeWithCurrentAnchors(1, h);
    }
};

TEST_F(PhotoCaptureTest, SequenceFollowsItsRealTimeSteps) {
    Load();
    Raise();
    // Both are asked to show before the press, so the hidden checks below test a change made by
    // the shutter call and not the state left by loading.
    photo().TurnButtonCamera(true);
    photo().TurnUITarget(true);
    // Taken before the press, as every time the probe records is compared with the moment of the
    // shutter.
    const double t0 = time().realtime();
    Shutter();
    // Step 0, inside the shutter call.
    EXPECT_FALSE(photo().canPhoto());
    EXPECT_FALSE(Shown("Camera Controls"));
    EXPECT_FALSE(Shown("Target UI"));
    EXPECT_FALSE(Shown("Icon Layer"));
    EXPECT_FALSE(Shown("Exit Button"));
    EXPECT_FALSE(Shown("Photo Screen"));
    EXPECT_FALSE(IgnoresReversed());
    EXPECT_TRUE(probe().photoEvents.empty());

    // 0.1 s: the photo event, once, before anything was captured; then capture and crop.
    StepSeconds(kCaptureAt - step());
    // The step before this stops one frame short of 0.1 s. With 1/60 s frames that is five frames,
    // so the sixth is the one that must fire the event.
    EXPECT_TRUE(probe().photoEvents.empty());
    StepFrames(1);
    ASSERT_EQ(probe().photoEvents.size(), 1u);
    EXPECT_NEAR(probe().photoEvents[0].realtime - t0, kCaptureAt, 1e-9);
    // The probe looks at spriteLoad inside the event callback. It was null there and is set once
    // the same frame is over, which fixes the order: event first, capture second. Listeners can
    // still change what the picture will show.
    EXPECT_FALSE(probe().photoEvents[0].capturedBefore);
    EXPECT_NE(photo().spriteLoad(), nullptr);
    EXPECT_FALSE(Shown("Photo Screen"));

    // 0.2 s: the still replaces the live view.
    StepSeconds(kStillAt - kCaptureAt);
    EXPECT_TRUE(Shown("Photo Screen"));
    EXPECT_TRUE(Shown("Photo Screen/Still"));
    EXPECT_FALSE(Shown("Photo Screen/Live View"));

    // 1.2 s: the show-photo callback.
    StepSeconds(kShowAt - kStillAt - step());
    // Again one frame early, so a callback that comes too soon fails here and one that comes too
    // late fails after the next frame.
    EXPECT_TRUE(probe().shownAt.empty());
    StepFrames(1);
    ASSERT_EQ(probe().shownAt.size(), 1u);
    EXPECT_NEAR(probe().shownAt[0] - t0, kShowAt, 1e-9);

    // 3.2 s: live view again, input accepted; the controls stay hidden for the animation to show.
    StepSeconds(kEndAt - kShowAt - step());
    EXPECT_FALSE(photo().canPhoto());
    StepFrames(1);
    EXPECT_TRUE(photo().canPhoto());
    EXPECT_TRUE(IgnoresReversed());
    EXPECT_TRUE(Shown("Photo Screen/Live View"));
    EXPECT_FALSE(Shown("Photo Screen/Still"));
    EXPECT_FALSE(Shown("Camera Controls"));
    EXPECT_FALSE(Shown("Exit Button"));
    // The field reads as a default Json value again, so no running sequence is left stored in the
    // controller after the last step.
    EXPECT_EQ(test::GetField(photo(), "takePhotoTime"), Json());
    EXPECT_EQ(probe().photoEvents.size(), 1u);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(PhotoCaptureTest, ShutterTwiceWithinTheSequenceTakesOnePhoto) {
    Load();
    Raise();
    Shutter();
    // The second press falls between the still (0.2 s) and the show-photo callback (1.2 s). Had it
    // started a sequence of its own, that one's event at 1.1 s and callback at 2.2 s would both be
    // counted by the time the first ends at 3.2 s.
    StepSeconds(1.0);
    Shutter();
    StepSeconds(kEndAt - 1.0);
    EXPECT_EQ(probe().photoEvents.size(), 1u);
    EXPECT_EQ(probe().shownAt.size(), 1u);
    // Once it is over, the next press takes the next photo.
    Shutter();
    StepSeconds(kEndAt);
    EXPECT_EQ(probe().photoEvents.size(), 2u);
    EXPECT_EQ(probe().shownAt.size(), 2u);
}

TEST_F(PhotoCaptureTest, SequenceCompletesInRealTimeWhenTheGameIsPaused) {
    Load();
    Raise();
    // A time scale of 0 stops game time while realtime goes on with each step. Waits counted in
    // game time would never end, and the player would be left with a camera that takes no photo.
    time().SetTimeScale(0.f);
    const double t0 = time().realtime();
    Shutter();
    StepSeconds(kEndAt);
    EXPECT_TRUE(photo().canPhoto());
    ASSERT_EQ(probe().photoEvents.size(), 1u);
    EXPECT_NEAR(probe().photoEvents[0].realtime - t0, kCaptureAt, 1e-9);
    ASSERT_EQ(probe().shownAt.size(), 1u);
    EXPECT_NEAR(probe().shownAt[0] - t0, kShowAt, 1e-9);
}

TEST_F(PhotoCaptureTest, ContinueIsRefusedUntilTheSequenceEnds) {
    Load();
    Raise();
    Shutter();
    StepSeconds(kShowAt);
    // At 1.2 s the picture has been handed out but the sequence runs on to 3.2 s. The refused call
    // must neither run its callback nor hide the button, so the same call can succeed later.
    photo().TurnButtonContinueCamera();
    photo().ContinuePhoto(probe().ContinuedCallback());
    EXPECT_EQ(probe().continued, 0);
    EXPECT_TRUE(Shown("Continue Button"));
    StepSeconds(kEndAt - kShowAt);
    photo().ContinuePhoto(probe().ContinuedCallback());
    EXPECT_EQ(probe().continued, 1);
    EXPECT_FALSE(Shown("Continue Button"));
}

TEST_F(PhotoCaptureTest, FlashGoesUpAndBackInOneTenthOfASecond) {
    Load();
    Raise();
    Image& flash = *Obj("/Camera Canvas/Flash").GetComponent<Image>();
    Shutter();
    StepSeconds(0.05);
    // After 0.05 s the flash is at the turn between its way up and its way back. The bound is 0.9
    // and not 1 to leave room for where the frames fall.
    EXPECT_GT(flash.color.a, 0.9f);
    // Back where it started once both loops have run.
    StepSeconds(0.1);
    EXPECT_EQ(flash.color.a, 0.f);
}

TEST_F(PhotoCaptureTest, CaptureAndCropReachTheStillAndTheBoard) {
    Load();
    Raise();
    Shutter();
    StepSeconds(kCaptureAt);
    // Holding a shared pointer keeps the first picture alive through the second photo. Otherwise a
    // new sprite could get the freed address and the comparison at the end would mean nothing.
    const std::shared_ptr<Sprite> full = photo().spriteLoad();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->texture()->width(), 360);
    EXPECT_EQ(full->texture()->height(), 640);
    EXPECT_EQ(full->texture()->format(), PixelFormat::RGB8);
    EXPECT_FALSE(full->texture()->mipmaps());
    EXPECT_EQ(full->rect().width, 360.f);
    EXPECT_EQ(full->rect().height, 640.f);
    EXPECT_EQ(full->pivot(), Vec2(0.5f));
    EXPECT_EQ(full->pixelsPerUnit(), 100.f);
    EXPECT_EQ(Obj("/Camera Canvas/Photo Screen/Still").GetComponent<Image>()->sprite, full);

    // The 900 x 900 frame zone at ratio 3.
    const auto& crop = photo().spriteTexture();
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->width(), 300);
    EXPECT_EQ(crop->height(), 300);
    EXPECT_EQ(crop->format(), PixelFormat::RGBA8);
    EXPECT_TRUE(crop->mipmaps());

    const MeshRenderer& renderer = *Obj("/Photo Board").GetComponent<MeshRenderer>();
    ASSERT_EQ(renderer.materials().size(), 2u);
    // The renderer uses the board's own frame material in slot 0 and the crop goes to slot 1 only.
    // Swapping the slots would paint the photo over the frame.
    EXPECT_EQ(renderer.materials()[0], board()._materials[0]);
    EXPECT_EQ(renderer.materials()[1]->mainTexture(), crop);
    EXPECT_EQ(renderer.materials()[0]->mainTexture(), nullptr);

    // The next photo replaces both pictures.
    StepSeconds(kEndAt - kCaptureAt);
    // The first sequence has to be over by now, since a press during it is ignored.
    Shutter();
    StepSeconds(kCaptureAt);
    EXPECT_NE(photo().spriteLoad(), full);
    EXPECT_EQ(renderer.materials()[1]->mainTexture(), photo().spriteTexture());
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(PhotoCaptureTest, FrameZoneLargerThanThePictureTakesAllOfIt) {
    Load();
    // At ratio 3 this zone would be 1333 x 3000 picture pixels, far more than the 360 x 640 there
    // are.
    SetZone(4000.f, 9000.f);
    Raise();
    Shutter();
    StepSeconds(kCaptureAt);
    ASSERT_NE(photo().spriteTexture(), nullptr);
    EXPECT_EQ(photo().spriteTexture()->width(), 360);
    EXPECT_EQ(photo().spriteTexture()->height(), 640);
    EXPECT_EQ(Errors(), 0) << LogText();
}

// The zone is in canvas units and the ratio says how many of them make one picture pixel. The
// expected block is x, y, width, height in picture pixels.
struct CropCase {
    const char* what;
    Vec2 zone;
    int ratio;
    Int2 picture;
    Block expected;
};

// Each side is zone / ratio rounded down, then held between 1 and the picture's side. The origin
// is half the picture less half the block, each halved as an integer: for 299 of 360 that is 180 -
// 149 = 31, where (360 - 299) / 2 would give 30.
TEST(CropBlockTest, IsTheCentredFrameZoneInPicturePixels) {
    const CropCase cases[] = {
        {"the default frame", {900.f, 900.f}, 3, {360, 640}, {30, 170, 300, 300}},
        {"899 / 3 = 299.67 rounds down", {899.f, 899.f}, 3, {360, 640}, {31, 171, 299, 299}},
        {"301 div 2 = 150", {900.f, 903.f}, 3, {360, 640}, {30, 170, 300, 301}},
        {"larger than the picture: all of it", {4000.f, 9000.f}, 3, {360, 640}, {0, 0, 360, 640}},
        {"wider only", {1200.f, 300.f}, 3, {360, 640}, {0, 270, 360, 100}},
        {"smaller than a pixel: one pixel", {2.f, 0.f}, 3, {360, 640}, {180, 320, 1, 1}},
        {"negative size: one pixel", {-30.f, -1.f}, 3, {360, 640}, {180, 320, 1, 1}},
        {"ratio 0 counts as 1", {300.f, 300.f}, 0, {1080, 1920}, {390, 810, 300, 300}},
    };
    for (const CropCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Block b = CameraPhotoController::ComputeCropBlock(c.zone, c.ratio, c.picture);
        EXPECT_EQ(b.x, c.expected.x);
        EXPECT_EQ(b.y, c.expected.y);
        EXPECT_EQ(b.width, c.expected.width);
        EXPECT_EQ(b.height, c.expected.height);
    }
}

TEST(CopyBlockTest, CopiesTheBlockRowByRowIntoTheNewFormat) {
    Texture2D source(4, 3, PixelFormat::RGB8);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Red holds the column and green the row, so a copied pixel tells where it came from.
            // Pixel (2, 1) starts at byte (1 * 4 + 2) * 3 = 18.
            uint8_t* p = &source.pixels()[(static_cast<size_t>(y) * 4 + x) * 3];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 7;
        }
    }
    const auto block = CopyBlock(source, 1, 1, 2, 2, PixelFormat::RGBA8, true);
    ASSERT_EQ(block->width(), 2);
    ASSERT_EQ(block->height(), 2);
    // Columns 1 and 2 of row 1, then of row 2. The source has no alpha, so the copy fills in 255.
    const std::vector<uint8_t> expected = {1, 1, 7, 255, 2, 1, 7, 255, 1, 2, 7, 255, 2, 2, 7, 255};
    EXPECT_EQ(block->pixels(), expected);
    EXPECT_TRUE(block->mipmaps());
    // Columns 3 and 4 are asked for but the source ends at column 3. The block is refused, not cut
    // to fit, and so is the empty one below.
    EXPECT_THROW(CopyBlock(source, 3, 0, 2, 1, PixelFormat::RGBA8, false), std::out_of_range);
    EXPECT_THROW(CopyBlock(source, 0, 0, 0, 1, PixelFormat::RGBA8, false), std::out_of_range);
}

TEST(PhotoOutPutTest, LoaderWantsAtLeastTwoMaterials) {
    test::RegisterPhotoSceneTypes();
    struct Case {
        const char* materials;
        const char* mentions;  // empty: loads
    };
    // A null entry is reported with its index, and an unknown key such as "shine" is an error too.
    // The last case shows that more than two materials load and that a name is not required.
    const Case cases[] = {
        {"[]", "at least 2 materials"},
        {R"([{"name": "Frame"}])", "at least 2 materials"},
        {R"([{"name": "Frame"}, null])", "_materials[1] a material"},
        {R"([{"name": "Frame"}, {"name": "Photo", "shine": 1}])", "a material key"},
        {R"([{"name": "Frame"}, {"name": "Photo"}, {"color": "#FF0000"}])", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.materials);
        // A new scene for each case keeps a failed load, and the id "b" used by them all, away
        // from the next one.
        Scene fresh;
        const std::string error = test::LoadError(fresh, std::string(R"({"objects": [{"id": "b", "name": "Board",
            "components": [{"type": "MeshRenderer", "fields": {"shape": "quad"}},
                           {"type": "PhotoOutPut", "fields": {"_renderer": "b", "_materials": )") +
                                                                c.materials + "}}]}]}");
        if (std::string(c.mentions).empty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace sq
