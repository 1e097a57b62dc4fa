#pragma once
#include <cstdint>
#include <vector>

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
///
/// The player can stand in several reaches at once (Rowan's beside the feeding table): the
/// button shows the offer of the reach entered last, and when the player leaves the reach whose
/// offer is up, or takes its offer, the button falls back to the newest reach the player is still
/// inside that has something to offer, and hides only when none has.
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
    /// Left the reach `other` of a giver: a giver still waiting goes back to waiting; when its
    /// offer was up, the button falls back to another reach the player is still in, or hides.
    void TriggerExitINPC(Component& other);
    /// A collider tagged "PosPutFood" came into reach: offers food while none is down there.
    void TriggerEnterPosPutFood(Component& other);
    /// Left the feeding spot's reach `other`: when its offer was up, the button falls back to
    /// another reach the player is still in, or hides.
    void TriggerExitPosPutFood(Component& other);

    /// The giver met last (kept after leaving it), or null.
    QuestNPC* questNPC() const { return _questNPC.get(); }
    /// The context button, or null.
    ButtonInteract* buttonInteract() const { return _buttonInteract.get(); }

    void OnFirstFrame() override;
    void OnHidden() override;

  private:
    /// A reach the player is inside, in the order entered.
    struct Reach {
        Ref<Component> volume;
        bool food;  // the feeding spot's, else a giver's
    };

    /// A photo satisfied quest `idQuest`: closes it when it is the active quest.
    void DoneQuest(int32_t idQuest);
    /// The "Talk!" click: the giver held at that moment accepts.
    void TalkAction();
    /// Offers to talk to `giver` (reached through `volume`); false when its quest is not open.
    bool OfferTalk(QuestNPC& giver, Component& volume);
    /// Offers food at `spot` (reached through `volume`); false when food is down there already.
    bool OfferFood(PosPutFood& spot, Component& volume);
    /// Puts up the offer of the newest reach still entered that has one, or hides the button.
    void OfferLatest();
    void Entered(Component& volume, bool food);
    /// Forgets a reach left; true when its offer was the one up.
    bool Left(Component& volume);
    void ShowButton();
    void HideButton();

    Ref<ButtonInteract> _buttonInteract{"_buttonInteract"};
    Ref<QuestNPC> _questNPC;
    std::vector<Reach> inside_;
    // The reach whose offer the button shows (null while it is hidden).
    Ref<Component> offered_;
    // From the first frame until first hidden.
    bool listening_ = false;
};

}  // namespace sq
