#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class ButtonInteract;
class PosPutFood;
class QuestNPC;

/// On the player's object: offers the context button when the player reaches a quest giver
/// ("Talk!" accepts the quest) or the feeding spot ("Food!" puts the food down), hides it again
/// on leaving, and closes the active quest when a photo satisfies it (the hub's take-photo event,
/// listened to from the first frame until the component is first hidden).
class PlayerNPCCommunication : public Component {
  public:
    static constexpr const char* kTypeName = "PlayerNPCCommunication";
    static void Describe(TypeBuilder<PlayerNPCCommunication>& t);

    /// Caption of the offer to accept a giver's quest.
    static constexpr const char* kTalkText = "Talk!";
    /// Caption of the offer to put food down at the feeding spot.
    static constexpr const char* kFoodText = "Food!";

    /// A collider tagged "NPC" came into reach: remembers its giver and offers to talk while its
    /// quest is still open.
    void TriggerEnterNPC(Component& other);
    /// Left a giver's reach: the button hides; a giver still waiting goes back to waiting.
    void TriggerExitINPC();
    /// A collider tagged "PosPutFood" came into reach: offers food while none is down there.
    void TriggerEnterPosPutFood(Component& other);
    /// Left the feeding spot: the button hides.
    void TriggerExitPosPutFood();

    /// The giver met last (kept after leaving it), or null.
    QuestNPC* questNPC() const { return _questNPC.get(); }
    /// The context button, or null.
    ButtonInteract* buttonInteract() const { return _buttonInteract.get(); }

    void OnFirstFrame() override;
    void OnHidden() override;

  private:
    /// A photo satisfied quest `idQuest`: closes it when it is the active quest.
    void DoneQuest(int32_t idQuest);
    /// The "Talk!" click: the giver held at that moment accepts.
    void TalkAction();
    void ShowButton();
    void HideButton();

    Ref<ButtonInteract> _buttonInteract{"_buttonInteract"};
    Ref<QuestNPC> _questNPC;
    // From the first frame until first hidden.
    bool listening_ = false;
};

}  // namespace sq
