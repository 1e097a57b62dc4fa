// The player hub switching between walking and photo mode and running a shot, with the real
// model clips, sounds and photo camera.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "player/PhotoModeRig.h"

namespace sq {
namespace {

class PhotoModeTest : public test::PhotoModeRig {
protected:
    void Settle() {
        LoadPhotoMode();
        StepFrames(kSettleFrames);
    }
    /// The hub is in photo mode: camera up, no walking, touch mode "not moving".
    void ExpectPhotoMode() {
        EXPECT_TRUE(photo().isTurnOn());
        EXPECT_FALSE(move().CanMoving());
        EXPECT_FALSE(controller().IsMoving());
    }
};

TEST_F(PhotoModeTest, RaisingAndLoweringSwitchWalkingAndPhotoMode) {
    Settle();
    hub().TurnCamera();
    ExpectPhotoMode();
    EXPECT_EQ(State(), "QuayDoc");
    EXPECT_FLOAT_EQ(move().speedRotateYCurrent, move().speedRotateY / 5.f);
    // The raise clip's event brings the controls and the target interface.
    EXPECT_FALSE(Shown("Camera Controls"));
    StepSeconds(0.5);
    EXPECT_TRUE(Shown("Camera Controls"));
    EXPECT_TRUE(Shown("Target UI"));

    hub().TurnCamera();
    EXPECT_FALSE(photo().isTurnOn());
    EXPECT_TRUE(move().CanMoving());
    EXPECT_TRUE(controller().IsMoving());
    EXPECT_TRUE(controller().isActive());
    EXPECT_EQ(State(), "CamDocToIdle");
    StepFrames(2);
    EXPECT_FALSE(Shown("Camera Controls"));
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(PhotoModeTest, AShotPlaysBothSoundsAndShowsThePhotoAfterASecond) {
    Settle();
    hub().TurnCamera();
    StepSeconds(0.5);
    const int before = effects().oneShotsPlaying();
    hub().TakePhotoActive();
    EXPECT_EQ(effects().oneShotsPlaying(), before + 2);
    EXPECT_FALSE(photo().canPhoto());

    StepSeconds(kShowAt);
    EXPECT_EQ(State(), "ThuMayVeIdle");
    EXPECT_TRUE(hub().isShowPhoto());
    EXPECT_FALSE(controller().isActive());
    // The show-photo clip puts the photo in the hands and brings the continue and exit buttons.
    StepSeconds(0.6);
    EXPECT_TRUE(PhotoInHands());
    EXPECT_TRUE(Shown("Continue Button"));
    EXPECT_TRUE(Shown("Exit Button"));
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(PhotoModeTest, ShutterDuringAPhotoPlaysTheSoundsAndTakesNone) {
    Settle();
    hub().TurnCamera();
    int photos = 0;
    EventManager::Instance()->AddEventPhoto(Callback<>::Lambda(&hub(), [&photos] { ++photos; }));
    hub().TakePhotoActive();
    StepSeconds(0.5);
    const int before = effects().oneShotsPlaying();
    hub().TakePhotoActive();
    EXPECT_EQ(effects().oneShotsPlaying(), before + 2);
    StepSeconds(kEndAt);
    EXPECT_EQ(photos, 1);
}

TEST_F(PhotoModeTest, ContinueWaitsForTheShownPhotoAndTheEndOfTheSequence) {
    Settle();
    hub().TurnCamera();
    hub().TakePhotoActive();
    // Before the photo is shown: nothing to continue.
    StepSeconds(0.6);
    hub().ContinueTakePhoto();
    EXPECT_FALSE(hub().isShowPhoto());
    EXPECT_NE(State(), "ContinuePhoto");
    // Shown, but the photo camera still refuses.
    StepSeconds(kShowAt - 0.6 + 0.5);
    ASSERT_TRUE(hub().isShowPhoto());
    hub().ContinueTakePhoto();
    EXPECT_TRUE(hub().isShowPhoto());
    EXPECT_EQ(State(), "ThuMayVeIdle");
    // From 3.2 s on it goes through.
    StepSeconds(kEndAt - kShowAt - 0.5);
    hub().ContinueTakePhoto();
    EXPECT_FALSE(hub().isShowPhoto());
    EXPECT_EQ(State(), "ContinuePhoto");
    EXPECT_TRUE(controller().isActive());
    ExpectPhotoMode();
    StepSeconds(0.5);
    EXPECT_FALSE(PhotoInHands());
    EXPECT_TRUE(Shown("Camera Controls"));
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(PhotoModeTest, LoweringRefusedDuringAPhotoKeepsPhotoMode) {
    Settle();
    hub().TurnCamera();
    hub().TakePhotoActive();
    StepSeconds(0.5);
    hub().TurnCamera();
    ExpectPhotoMode();
    EXPECT_NE(State(), "CamDocToIdle");
    EXPECT_NE(State(), "CancelContinuePhoto");
    // After the sequence the same button lowers.
    StepSeconds(kEndAt);
    hub().TurnCamera();
    EXPECT_FALSE(photo().isTurnOn());
    EXPECT_TRUE(move().CanMoving());
}

TEST_F(PhotoModeTest, LoweringWhileAPhotoIsShownPutsItAway) {
    Settle();
    hub().TurnCamera();
    hub().TakePhotoActive();
    StepSeconds(kEndAt);
    ASSERT_TRUE(hub().isShowPhoto());
    ASSERT_FALSE(controller().isActive());
    hub().TurnCamera();
    EXPECT_EQ(State(), "CancelContinuePhoto");
    EXPECT_FALSE(hub().isShowPhoto());
    EXPECT_FALSE(model().isShowPhoto);
    EXPECT_TRUE(controller().isActive());
    EXPECT_TRUE(move().CanMoving());
    StepSeconds(0.5);
    EXPECT_FALSE(PhotoInHands());
    // The next lowering has no photo to put away.
    hub().TurnCamera();
    hub().TurnCamera();
    EXPECT_EQ(State(), "CamDocToIdle");
}

}  // namespace
}  // namespace sq
