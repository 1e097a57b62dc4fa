// The player model's photo states and the animation events its clips fire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "player/PhotoModeRig.h"
#include "targeting/TargetIconManager.h"

namespace sq {
namespace {

// Calls go through the type registry rather than the C++ methods, so these tests also pin the
// registered operation names.
class PlayerModelControlTest : public test::PhotoModeRig {
protected:
    /// Calls an operation by its registered name, as a clip event does.
    void Call(const std::string& operation, const OpArg& arg = OpArg{}) {
        const Operation* op = model().type().FindOperation(operation);
        // A failed ASSERT leaves only this helper, not the test that called it; it keeps a null op
        // from being used below.
        ASSERT_NE(op, nullptr) << "PlayerModelControl registers no operation " << operation;
        op->call(model(), arg);
    }
};

TEST_F(PlayerModelControlTest, StateIdsAreTheHashesOfTheStateNames) {
    LoadPhotoMode();
    const std::pair<const char*, const char*> ids[] = {
        {"stringAnimationIdle", "Idle"},
        {"stringAnimationQuayDoc", "QuayDoc"},
        {"stringAnimationContinuePhoto", "ContinuePhoto"},
        {"stringAnimationIdleTamAnh", "Idle_TamAnh"},
        {"stringAnimationShowTamAnh", "ThuMayVeIdle"},
        {"stringAnimationCamDocToIdle", "CamDocToIdle"},
        {"stringAnimationCancelContinuePhoto", "CancelContinuePhoto"},
    };
    for (const auto& [field, state] : ids) {
        // The stored id is compared with a hash computed from the state's name. Field and state
        // names can differ, as with stringAnimationShowTamAnh and ThuMayVeIdle.
        EXPECT_EQ(test::GetField(model(), field), Animator::StringToHash(state)) << field;
    }
}

struct StateCase {
    std::vector<std::string> calls;  // operations, in order
    const char* state;               // the state playing afterwards
    bool showing;                    // isShowPhoto afterwards
};

TEST_F(PlayerModelControlTest, PlaysTheStateEachCallAsksFor) {
    // isShowPhoto decides which state lowering plays. In the fifth row ShowPhoto sets it, the
    // first lower plays CancelContinuePhoto and clears it, so the second lower plays CamDocToIdle.
    // In the last row PlayCamDocToIdleCam plays that same state but leaves the flag set.
    const StateCase cases[] = {
        {{"raise"}, "QuayDoc", false},
        {{"raise", "lower"}, "CamDocToIdle", false},
        {{"raise", "ShowPhoto", "lower"}, "CancelContinuePhoto", false},
        // Showing twice is still one photo in the hands: one lowering with it, then without.
        {{"raise", "ShowPhoto", "ShowPhoto", "lower"}, "CancelContinuePhoto", false},
        {{"raise", "ShowPhoto", "lower", "raise", "lower"}, "CamDocToIdle", false},
        {{"ShowPhoto", "EndShowPictureAndContinuePhoto", "lower"}, "CamDocToIdle", false},
        {{"ShowPhoto"}, "ThuMayVeIdle", true},
        {{"ShowPhoto", "EndShowPictureAndContinuePhoto"}, "ContinuePhoto", false},
        {{"ContinuePhotoAnimation"}, "ContinuePhoto", false},
        {{"ShowPhoto", "PlayCamDocToIdleCam"}, "CamDocToIdle", true},
    };
    LoadPhotoMode();
    for (const StateCase& c : cases) {
        std::string trace;
        for (const std::string& call : c.calls) trace += call + " ";
        SCOPED_TRACE(trace);
        // One model serves the whole table and a row may end with the flag set, so it is cleared
        // to keep rows independent of their order.
        model().isShowPhoto = false;
        // Rows give operation names directly, except raise and lower, which stand for TurnCameRa
        // with true and false.
        for (const std::string& call : c.calls) {
            if (call == "raise") {
                Call("TurnCameRa", true);
            } else if (call == "lower") {
                Call("TurnCameRa", false);
            } else {
                Call(call);
            }
        }
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(model().isShowPhoto, c.showing);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(PlayerModelControlTest, AnimationEventsDriveTheCameraInterfaceAndThePrintedPhoto) {
    LoadPhotoMode();
    Call("ShowPictureObjectOnAnimation");
    EXPECT_TRUE(PhotoInHands());
    Call("EventEndShowImageAnimation");
    EXPECT_FALSE(PhotoInHands());
    // Shown again because the photo is already hidden; otherwise the check after TakePhoto would
    // pass without TakePhoto doing anything.
    Call("ShowPictureObjectOnAnimation");
    Call("TakePhoto");
    EXPECT_FALSE(PhotoInHands());

    Call("TurnOnCameraButton");
    EXPECT_TRUE(Shown("Camera Controls"));
    EXPECT_TRUE(Shown("Target UI"));
    EXPECT_TRUE(Shown("Icon Layer"));
    Call("TurnOffCameraButton");
    EXPECT_FALSE(Shown("Camera Controls"));
    // Only the controls: the target interface is the photo camera's to hide.
    EXPECT_TRUE(Shown("Target UI"));

    Call("EventTurnOffButtonCameraMain");
    EXPECT_FALSE(Shown("Exit Button"));
    Call("EventTurnOnButtonCameraMain");
    EXPECT_TRUE(Shown("Exit Button"));
    // The exit button is hidden first, so that the next call is seen to bring back both buttons.
    Call("EventTurnOffButtonCameraMain");
    Call("EventTurnOnButtonCameraContinueMain");
    EXPECT_TRUE(Shown("Continue Button"));
    EXPECT_TRUE(Shown("Exit Button"));

    // Counted relative to the sounds already playing, so an earlier one-shot does not disturb the
    // check.
    const int before = effects().oneShotsPlaying();
    Call("PlaySoundGetPictureOutAnimation");
    EXPECT_EQ(effects().oneShotsPlaying(), before + 1);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(PlayerModelControlTest, QuestCheckWithoutAnActiveQuestDoesNothing) {
    LoadPhotoMode();
    ASSERT_NE(TargetIconManager::Instance(), nullptr);
    ASSERT_EQ(TargetIconManager::Instance()->idQuest(), -1);
    TargetIconManager::Instance()->EffectTargetConnectObject(true, TypeObjectTarget::bird);
    int raised = 0;
    // The counter is captured by reference, so a raised event would show up in this local
    // variable.
    EventManager::Instance()->AddEventTakePhoto(
        Callback<int32_t>::Lambda(&model(), [&raised](int32_t) { ++raised; }));
    Call("EventCheckQuestDoneAnimation");
    // Without a quest the check must end before either outcome: no event and no failure message.
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Count(LogLevel::Info, "photo faild"), 0);
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace sq
