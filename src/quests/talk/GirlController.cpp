#include "quests/talk/GirlController.h"

#include "platform/anim/Animator.h"
#include "platform/core/Callback.h"
#include "platform/core/FieldJson.h"
#include "targeting/TargetObject.h"

namespace sq {

void GirlController::Describe(TypeBuilder<GirlController>& t) {
    t.Field("_targetObject", &GirlController::_targetObject)
        .Field("_typeObjectTargetGirl", &GirlController::_typeObjectTargetGirl)
        .Field("_animator", &GirlController::_animator)
        .Field("stringBoolStyle", &GirlController::stringBoolStyle)
        .Field("stringTriggerTalk", &GirlController::stringTriggerTalk)
        .Operation("TalkAction", &GirlController::TalkAction)
        .Operation("ActiveAnimationCamTarget", &GirlController::ActiveAnimationCamTarget);
}

void GirlController::OnFirstFrame() {
    // Binds the framing callback to this instance; the second callback is passed unset.
    _targetObject->InitTargetObject(
        _typeObjectTargetGirl,
        Callback<bool>::Bind(this, &GirlController::ActiveAnimationCamTarget), Callback<>());
}

void GirlController::TalkAction() {
    PlayAnimationTalk();
}

void GirlController::PlayAnimationTalk() {
    _animator->SetTrigger(stringTriggerTalk);
}

void GirlController::ActiveAnimationCamTarget(bool isTarget) {
    if (isTarget) {
        PlayAnimationStylePhoto();
    } else {
        PlayAnimationStyleIdle();
    }
}

void GirlController::PlayAnimationStylePhoto() {
    // The flag holds the pose until PlayAnimationStyleIdle clears it, so a true signal needs a
    // later false one.
    _animator->SetBool(stringBoolStyle, true);
}

void GirlController::PlayAnimationStyleIdle() {
    _animator->SetBool(stringBoolStyle, false);
}

}  // namespace sq
