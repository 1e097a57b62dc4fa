#pragma once
#include <string>

#include "core/IActiveTalk.h"
#include "core/TypeObjectTarget.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class Animator;
class TargetObject;

/// The girl: plays her talk animation when her quest is accepted, and strikes a photo pose
/// while the photo camera has her locked in its frame.
class GirlController : public Component, public IActiveTalk {
public:
    static constexpr const char* kTypeName = "GirlController";
    static void Describe(TypeBuilder<GirlController>& t);

    /// Makes the girl photographable.
    Ref<TargetObject> _targetObject;
    /// The kind handed to her target object (a negative one leaves its own kind).
    TypeObjectTarget _typeObjectTargetGirl = TypeObjectTarget::girl;
    /// Her animation controller.
    Ref<Animator> _animator;
    /// Name of the bool flag that holds the photo pose.
    std::string stringBoolStyle = "Style";
    /// Name of the trigger that plays the talk animation.
    std::string stringTriggerTalk = "Talk";

    /// The quest giver accepted her quest: she talks.
    void TalkAction() override;
    /// Fires the talk trigger.
    void PlayAnimationTalk();
    /// Her icon locked (true: the pose) or unlocked or hidden (false: back to idle).
    void ActiveAnimationCamTarget(bool isTarget);

    /// Hands her target object its kind and the framing callback.
    void OnFirstFrame() override;

private:
    void PlayAnimationStylePhoto();
    void PlayAnimationStyleIdle();
};

}  // namespace sq
