/*
 * Turns trigger contacts into offers on one shared button, and photo events into closed quests. An
 * enter call looks up the needed component on the other object, shows the button and binds its
 * click; the click or the matching exit call hides it again. The giver is kept in _questNPC
 * between enter, click and exit, while a feeding spot lives only in its click action. DoneQuest is
 * separate from this: it asks QuestManager for the current quest and does not use _questNPC.
 */
#include "player/interact/PlayerNPCCommunication.h"

#include <optional>
#include <string>

#include "core/EventManager.h"
#include "platform/core/Callback.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "player/interact/ButtonInteract.h"
#include "quests/QuestManager.h"
#include "quests/QuestNPC.h"
#include "targeting/EventHubLookup.h"
#include "world/birds/PosPutFood.h"

namespace sq {

void PlayerNPCCommunication::Describe(TypeBuilder<PlayerNPCCommunication>& t) {
    t.Field("_buttonInteract", &PlayerNPCCommunication::_buttonInteract)
        .Field("_questNPC", &PlayerNPCCommunication::_questNPC)
        .Operation("TriggerExitINPC", &PlayerNPCCommunication::TriggerExitINPC)
        .Operation("TriggerExitPosPutFood", &PlayerNPCCommunication::TriggerExitPosPutFood)
        .Operation("DoneQuest", &PlayerNPCCommunication::DoneQuest)
        .Validate([](const PlayerNPCCommunication& p) -> std::optional<std::string> {
            if (p._buttonInteract.missing())
                return "_buttonInteract naming the context button (its ButtonInteract)";
            return std::nullopt;
        });
}

void PlayerNPCCommunication::OnFirstFrame() {
    // The button stays hidden until an enter call makes an offer.
    HideButton();
    if (EventManager* hub = EventManager::Instance()) {
        hub->AddEventTakePhoto(EventTakePhoto::Bind(this, &PlayerNPCCommunication::DoneQuest));
        // Set only when a hub was there to subscribe to, so OnHidden removes nothing that was not
        // added.
        listening_ = true;
    }
}

void PlayerNPCCommunication::OnHidden() {
    // Shown again later, it does not listen again: photos no longer close quests then.
    if (!listening_) return;
    listening_ = false;
    if (EventManager* hub = EventHubLookup::Existing()) {
        // Bound to the same object and method as in OnFirstFrame, so that it can match that
        // subscription.
        hub->RemoveEventTakePhoto(EventTakePhoto::Bind(this, &PlayerNPCCommunication::DoneQuest));
    }
}

void PlayerNPCCommunication::ShowButton() {
    _buttonInteract->gameObject().SetActive(true);
}

void PlayerNPCCommunication::HideButton() {
    _buttonInteract->gameObject().SetActive(false);
}

void PlayerNPCCommunication::TriggerEnterNPC(Component& other) {
    Log::Warning("contact");
    // Stored before the checks below, so a collider without a QuestNPC clears the giver held
    // before, and a giver with nothing to offer still becomes the one held.
    _questNPC = other.gameObject().GetComponent<QuestNPC>();
    QuestNPC* giver = _questNPC.get();
    if (!giver) return;
    const QuestState state = giver->GetQuestState();
    // No offer is made once the giver reports GetInitDone or its quest is Active or Done; its NPC
    // state and the button are then left as they were.
    if (giver->GetInitDone() || state == QuestState::Active || state == QuestState::Done) return;
    giver->ActiveStateNpc(NpcQuestState::CanTalk);
    ShowButton();
    _buttonInteract->SetButtonEvent(kTalkText,
                                    Callback<>::Bind(this, &PlayerNPCCommunication::TalkAction));
}

void PlayerNPCCommunication::TalkAction() {
    // The giver held now: the one offered, unless a collider tagged "NPC" without a giver came
    // between (then nothing is accepted).
    if (QuestNPC* giver = _questNPC.get()) giver->PlayerActiveQuest();
    HideButton();
}

void PlayerNPCCommunication::TriggerExitINPC() {
    HideButton();
    QuestNPC* giver = _questNPC.get();
    if (!giver) return;
    const QuestState state = giver->GetQuestState();
    // Takes back the CanTalk set on entry when the quest was not accepted. An Active or Done quest
    // fails this test, so its giver keeps the state it has.
    if (state == QuestState::WaitActive || state == QuestState::Failed) {
        giver->ActiveStateNpc(NpcQuestState::Wait);
    }
}

void PlayerNPCCommunication::TriggerEnterPosPutFood(Component& other) {
    PosPutFood* found = other.gameObject().GetComponent<PosPutFood>();
    // A spot that is already active gets no second offer.
    if (!found || found->_isActive) return;
    ShowButton();
    const Ref<PosPutFood> spot(found);
    // The click comes later than this call, so the action holds a Ref and checks it again; the
    // button hides even if the spot is null by then.
    _buttonInteract->SetButtonEvent(kFoodText, Callback<>::Lambda(this, [this, spot] {
                                        if (PosPutFood* s = spot.get()) s->ShowFood();
                                        HideButton();
                                    }));
}

void PlayerNPCCommunication::TriggerExitPosPutFood() {
    HideButton();
}

void PlayerNPCCommunication::DoneQuest(int32_t idQuest) {
    QuestManager* manager = QuestManager::Instance();
    QuestNPC* current = manager ? manager->GetQuestCurrent() : nullptr;
    // A photo event for another quest is ignored: with quest 3 current, id 5 changes nothing. The
    // same holds when there is no manager or no current quest.
    if (current && current->GetIDQuest() == idQuest) current->DoneQuest(true);
}

}  // namespace sq
