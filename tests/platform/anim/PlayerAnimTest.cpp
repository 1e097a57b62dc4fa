// The game's own content: assets/anim/player.anim.json played on assets/models/player.glb.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/math/MathPrint.h"
#include "support/Tolerances.h"

namespace sq {
namespace {

// Records every clip event the player model's clips fire, by name.
class PlayerEventLog : public Component {
public:
    // The scene text in the fixture names this component by this string, so the two have to stay
    // the same.
    static constexpr const char* kTypeName = "PlayerEventLog";
    static void Describe(TypeBuilder<PlayerEventLog>& t) {
        // The test compares recorded calls with expected event names, so each name registered here
        // has to equal the string its method pushes.
        t.Operation("TurnOnCameraButton", &PlayerEventLog::TurnOnCameraButton)
            .Operation("TurnOffCameraButton", &PlayerEventLog::TurnOffCameraButton)
            .Operation("EventTurnOnButtonCameraMain", &PlayerEventLog::EventTurnOnButtonCameraMain)
            .Operation("EventTurnOffButtonCameraMain", &PlayerEventLog::EventTurnOffButtonCameraMain)
            .Operation("ShowPictureObjectOnAnimation", &PlayerEventLog::ShowPictureObjectOnAnimation)
            .Operation("EventEndShowImageAnimation", &PlayerEventLog::EventEndShowImageAnimation)
            .Operation("PlaySoundGetPictureOutAnimation", &PlayerEventLog::PlaySoundGetPictureOutAnimation)
            .Operation("EventCheckQuestDoneAnimation", &PlayerEventLog::EventCheckQuestDoneAnimation)
            .Operation("EventTurnOnButtonCameraContinueMain", &PlayerEventLog::EventTurnOnButtonCameraContinueMain)
            .Operation("TakePhoto", &PlayerEventLog::TakePhoto);
    }
    // Names are kept in the order they were fired, repeats included, so a comparison with an
    // expected list checks order and count together.
    std::vector<std::string> calls;

    void TurnOnCameraButton() { calls.push_back("TurnOnCameraButton"); }
    void TurnOffCameraButton() { calls.push_back("TurnOffCameraButton"); }
    void EventTurnOnButtonCameraMain() { calls.push_back("EventTurnOnButtonCameraMain"); }
    void EventTurnOffButtonCameraMain() { calls.push_back("EventTurnOffButtonCameraMain"); }
    void ShowPictureObjectOnAnimation() { calls.push_back("ShowPictureObjectOnAnimation"); }
    void EventEndShowImageAnimation() { calls.push_back("EventEndShowImageAnimation"); }
    void PlaySoundGetPictureOutAnimation() { calls.push_back("PlaySoundGetPictureOutAnimation"); }
    void EventCheckQuestDoneAnimation() { calls.push_back("EventCheckQuestDoneAnimation"); }
    void EventTurnOnButtonCameraContinueMain() { calls.push_back("EventTurnOnButtonCameraContinueMain"); }
    void TakePhoto() { calls.push_back("TakePhoto"); }
};

class PlayerAnimTest : public test::AnimFixture {
protected:
    PlayerAnimTest() {
        TypeRegistry::Ensure<PlayerEventLog>();
        root_ = std::make_unique<AssetRoot>(SQ_ANIM_TEST_ASSETS);
        AnimationSystem::SetAssetRoot(root_.get());
        LoadScene(R"({"objects": [{"name": "PlayerModel", "model": "models/player.glb", "components": [
            {"type": "Animator", "fields": {"controller": "anim/player.anim.json"}},
            {"type": "PlayerEventLog"}]}]})");
        SceneObject* model = scene().Find("PlayerModel");
        animator_ = model->GetComponent<Animator>();
        log_ = model->GetComponent<PlayerEventLog>();
    }
    Vec3 CardScale() { return scene().FindByPath("/PlayerModel/Root/PhotoCard")->transform().localScale(); }

    // Both pointers are borrowed from the loaded scene and are filled in by the constructor once
    // LoadScene has run.
    Animator* animator_ = nullptr;
    PlayerEventLog* log_ = nullptr;
};

// Scale differences this small are the clips' own rounding.
// The print held up to the following camera is shown bigger than life (tools/modelgen/player.py).
constexpr float kShownCard = 1.7f;

TEST_F(PlayerAnimTest, EveryStateFiresItsEventsOnceAndInOrder) {
    ASSERT_TRUE(animator_->ready()) << LogText();
    EXPECT_EQ(animator_->currentStateName(), "Idle");
    const struct {
        const char* state;
        std::vector<std::string> events;
        const char* after;  // the state it ends in
        float card;         // the photo card's scale at the end (0 hidden)
    } cases[] = {
        {"QuayDoc", {"TurnOnCameraButton", "EventTurnOnButtonCameraMain"}, "Idle_TamAnh", 0.f},
        {"Idle_TamAnh", {}, "Idle_TamAnh", 0.f},
        {"ThuMayVeIdle",
         {"ShowPictureObjectOnAnimation", "PlaySoundGetPictureOutAnimation", "EventCheckQuestDoneAnimation",
          "EventTurnOnButtonCameraContinueMain"},
         "ThuMayVeIdle",
         kShownCard},
        {"ContinuePhoto", {"EventEndShowImageAnimation", "TurnOnCameraButton"}, "Idle_TamAnh", 0.f},
        {"CamDocToIdle", {"TurnOffCameraButton", "EventTurnOffButtonCameraMain"}, "Idle", 0.f},
        {"ThuMayVeIdle",
         {"ShowPictureObjectOnAnimation", "PlaySoundGetPictureOutAnimation", "EventCheckQuestDoneAnimation",
          "EventTurnOnButtonCameraContinueMain"},
         "ThuMayVeIdle",
         kShownCard},
        {"CancelContinuePhoto", {"TurnOffCameraButton", "EventTurnOffButtonCameraMain", "EventEndShowImageAnimation"},
         "Idle", 0.f},
        {"Idle", {}, "Idle", 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        log_->calls.clear();
        const int32_t id = Animator::StringToHash(c.state);
        animator_->Play(id);
        EXPECT_EQ(animator_->currentStateId(), id);
        // Long after every clip has ended: the show-photo clip holds its end and must not fire
        // the quest check a second time.
        StepSeconds(5.0);
        EXPECT_EQ(log_->calls, c.events);
        EXPECT_EQ(animator_->currentStateName(), c.after);
        const Vec3 card = CardScale();
        EXPECT_NEAR(card.x, c.card, test::kPosTolerance) << card;
        EXPECT_NEAR(card.y, c.card, test::kPosTolerance) << card;
    }
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
}

TEST_F(PlayerAnimTest, WalkFlagSwitchesBetweenIdleAndWalk) {
    animator_->SetBool("Walk", true);
    // The flag is set between frames, and one update has to be enough for the transition to
    // happen.
    StepFrames(1);
    EXPECT_EQ(animator_->currentStateName(), "Walk");
    // Two seconds with the flag still set show that Walk keeps going and doesn't drop back to
    // Idle.
    StepSeconds(2.0);
    EXPECT_EQ(animator_->currentStateName(), "Walk");
    animator_->SetBool("Walk", false);
    StepFrames(1);
    EXPECT_EQ(animator_->currentStateName(), "Idle");
    // The flag only leaves Idle: a raised camera stays raised while walking.
    animator_->PlayState("QuayDoc");
    // The flag is raised while QuayDoc is playing, so the second that follows covers both the end
    // of that clip and the state after it.
    animator_->SetBool("Walk", true);
    StepSeconds(1.0);
    EXPECT_EQ(animator_->currentStateName(), "Idle_TamAnh");
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
}

}  // namespace
}  // namespace sq
