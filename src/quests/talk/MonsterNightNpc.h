#pragma once
#include <string>

#include "core/IActiveTalk.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class Animator;

/// The night monster's quest giver: when its quest is accepted it talks and night falls.
class MonsterNightNpc : public Component, public IActiveTalk {
public:
    static constexpr const char* kTypeName = "MonsterNightNpc";
    static void Describe(TypeBuilder<MonsterNightNpc>& t);

    /// Its animation controller.
    Ref<Animator> _animator;
    /// Name of the trigger that plays the talk animation.
    std::string stringTriggerTalk = "Talk";

    /// The quest giver accepted its quest: it talks, then night-fall starts.
    void TalkAction() override;
    /// Fires the talk trigger.
    void PlayAnimationTalk();
};

}  // namespace sq
