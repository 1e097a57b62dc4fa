#include "player/interact/PlayerNPCCommunication.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/EventManager.h"
#include "platform/core/Callback.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "player/interact/ButtonInteract.h"
#include "quests/QuestManager.h"
#include "quests/QuestNPC.h"
#include "world/birds/PosPutFood.h"

namespace sq {

void PlayerNPCCommunication::Describe(TypeBuilder<PlayerNPCCommunication>& t) {
    t.Field("_buttonInteract", &PlayerNPCCommunication::_buttonInteract)
        .Field("_questNPC", &PlayerNPCCommunication::_questNPC)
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
    if (EventManager* hub = EventManager::Existing()) {
        hub->RemoveEventTakePhoto(EventTakePhoto::Bind(this, &PlayerNPCCommunication::DoneQuest));
    }
}

void PlayerNPCCommunication::ShowButton() {
    _buttonInteract->gameObject().SetActive(true);
}

void PlayerNPCCommunication::HideButton() {
    _buttonInteract->gameObject().SetActive(false);
    offered_ = nullptr;
}

void PlayerNPCCommunication::Entered(Component& volume, bool food) {
    Left(volume);  // entered again: it is the newest now
    inside_.push_back(Reach{Ref<Component>(&volume), food});
}

bool PlayerNPCCommunication::Left(Component& volume) {
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [&volume](const Reach& r) {
                                     return r.volume.missing() || r.volume.get() == &volume;
                                 }),
                  inside_.end());
    return offered_.get() == &volume;
}

bool PlayerNPCCommunication::OfferTalk(QuestNPC& giver, Component& volume) {
    const QuestState state = giver.GetQuestState();
    if (giver.GetInitDone() || state == QuestState::Active || state == QuestState::Done) return false;
    giver.ActiveStateNpc(NpcQuestState::CanTalk);
    ShowButton();
    offered_ = &volume;
    _buttonInteract->SetButtonEvent(kTalkText,
                                    Callback<>::Bind(this, &PlayerNPCCommunication::TalkAction));
    return true;
}

bool PlayerNPCCommunication::OfferFood(PosPutFood& spot, Component& volume) {
    if (spot._isActive) return false;
    ShowButton();
    offered_ = &volume;
    const Ref<PosPutFood> held(&spot);
    _buttonInteract->SetButtonEvent(kFoodText, Callback<>::Lambda(this, [this, held] {
                                        if (PosPutFood* s = held.get()) s->ShowFood();
                                        HideButton();
                                        OfferLatest();
                                    }));
    return true;
}

void PlayerNPCCommunication::OfferLatest() {
    for (auto it = inside_.rbegin(); it != inside_.rend(); ++it) {
        Component* volume = it->volume.get();
        if (!volume) continue;
        if (it->food) {
            if (PosPutFood* spot = volume->gameObject().GetComponent<PosPutFood>()) {
                if (OfferFood(*spot, *volume)) return;
            }
        } else if (QuestNPC* giver = volume->gameObject().GetComponent<QuestNPC>()) {
            if (OfferTalk(*giver, *volume)) {
                _questNPC = giver;
                return;
            }
        }
    }
    HideButton();
}

void PlayerNPCCommunication::TriggerEnterNPC(Component& other) {
    Log::Warning("contact");
    Entered(other, false);
    _questNPC = other.gameObject().GetComponent<QuestNPC>();
    if (QuestNPC* giver = _questNPC.get()) OfferTalk(*giver, other);
}

void PlayerNPCCommunication::TalkAction() {
    // The giver held now: the one offered, unless a collider tagged "NPC" without a giver came
    // between (then nothing is accepted).
    if (QuestNPC* giver = _questNPC.get()) giver->PlayerActiveQuest();
    HideButton();
    OfferLatest();
}

void PlayerNPCCommunication::TriggerExitINPC(Component& other) {
    const bool wasOffered = Left(other);
    // The giver of the reach left goes back to waiting while its quest is open.
    if (QuestNPC* giver = other.gameObject().GetComponent<QuestNPC>()) {
        const QuestState state = giver->GetQuestState();
        if (state == QuestState::WaitActive || state == QuestState::Failed) {
            giver->ActiveStateNpc(NpcQuestState::Wait);
        }
    }
    if (wasOffered || offered_.missing()) OfferLatest();
}

void PlayerNPCCommunication::TriggerEnterPosPutFood(Component& other) {
    PosPutFood* found = other.gameObject().GetComponent<PosPutFood>();
    if (!found) return;
    Entered(other, true);
    OfferFood(*found, other);
}

void PlayerNPCCommunication::TriggerExitPosPutFood(Component& other) {
    if (Left(other) || offered_.missing()) OfferLatest();
}

void PlayerNPCCommunication::DoneQuest(int32_t idQuest) {
    QuestManager* manager = QuestManager::Instance();
    QuestNPC* current = manager ? manager->GetQuestCurrent() : nullptr;
    // A photo event for another quest is ignored: with quest 3 current, id 5 changes nothing. The
    // same holds when there is no manager or no current quest.
    if (current && current->GetIDQuest() == idQuest) current->DoneQuest(true);
}

}  // namespace sq
