#include "quests/QuestNPC.h"

#include <optional>
#include <string>

#include "core/IActiveTalk.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerManager.h"
#include "quests/DialogIcon.h"
#include "quests/DialogNPCController.h"
#include "quests/DialogNpc.h"
#include "quests/QuestManager.h"

namespace sq {

std::vector<Ref<QuestNPC>> QuestNPC::AllIn(const Scene& scene) {
    std::vector<Ref<QuestNPC>> out;
    for (const SceneObject* root : scene.roots()) {
        for (QuestNPC* q : root->GetComponentsInChildren<QuestNPC>(true)) out.emplace_back(q);
    }
    return out;
}
namespace {

// The turn away from the player when the quest is accepted, game seconds.
constexpr float kTurnSeconds = 0.2f;

// The component of the object that implements IActiveTalk, or null.
Component* FindTalker(const SceneObject& o) {
    // The first match in component order wins; a second talker on the same object is not reached.
    for (const auto& c : o.components()) {
        if (dynamic_cast<IActiveTalk*>(c.get())) return c.get();
    }
    return nullptr;
}

}  // namespace

void QuestNPC::Describe(TypeBuilder<QuestNPC>& t) {
    t.Field("_idQuest", &QuestNPC::_idQuest)
        .Field("_questState", &QuestNPC::_questState)
        .Field("_questType", &QuestNPC::_questType)
        .Field("_npcQuestState", &QuestNPC::_npcQuestState)
        .Field("_textNameQuest", &QuestNPC::_textNameQuest)
        .Field("_textDescribeQuest", &QuestNPC::_textDescribeQuest)
        .Field("_imageDemo", &QuestNPC::_imageDemo)
        .Field("_dialogText", &QuestNPC::_dialogText)
        .Field("_isDoneQuest", &QuestNPC::_isDoneQuest)
        .Field("_questPos", &QuestNPC::_questPos)
        .Field("_dialogController", &QuestNPC::_dialogController)
        .Field("_iActiveTalk", &QuestNPC::_iActiveTalk)
        .Field("_listQuestTypeObjectOnQuest", &QuestNPC::_listQuestTypeObjectOnQuest)
        .Field("_initDone", &QuestNPC::_initDone)
        // For buttons and scripts: the "Talk!" press, and closing a quest by hand.
        .Operation("PlayerActiveQuest", &QuestNPC::PlayerActiveQuest)
        .Operation("DoneQuest", &QuestNPC::DoneQuest)
        .Validate([](const QuestNPC& q) -> std::optional<std::string> {
            const Component* c = q._iActiveTalk.get();
            if (!c || dynamic_cast<const IActiveTalk*>(c)) return std::nullopt;
            return "_iActiveTalk naming an object whose first component talks (implements IActiveTalk; " +
                   c->DebugName() + " does not), or null";
        })
        .Validate([](const QuestNPC& q) -> std::optional<std::string> {
            for (size_t i = 0; i < q._listQuestTypeObjectOnQuest.size(); ++i) {
                const auto& r = q._listQuestTypeObjectOnQuest[i];
                if (!r) return "_listQuestTypeObjectOnQuest[" + std::to_string(i) + "]: a requirement, not null";
                if (r->objectTarget == TypeObjectTarget::empty) {
                    return "_listQuestTypeObjectOnQuest[" + std::to_string(i) +
                           "]: a kind other than empty (4), which only switches targets off";
                }
            }
            return std::nullopt;
        });
}

void QuestNPC::OnFirstFrame() {
    if (_questPos.missing()) _questPos = &gameObject();
    // Replaces whatever _iActiveTalk held before, even with null when this object has no talker.
    _iActiveTalk = FindTalker(gameObject());
    ActiveStateNpc(NpcQuestState::Wait);
}

void QuestNPC::InitQuestNpc(const InforAQuestList& inforAllObjectOnQuests) {
    // A new list of the same records: a tally changed in place is seen by both, a line added to
    // the editor's list later is not.
    _listQuestTypeObjectOnQuest = InforAQuestList(inforAllObjectOnQuests.begin(), inforAllObjectOnQuests.end());
    _initDone = false;
}

void QuestNPC::ActiveStateNpc(NpcQuestState stateInput) {
    DialogNPCController* rig = _dialogController.get();
    // Without a rig the state is not stored either, so _npcQuestState keeps its old value.
    if (!rig) return;
    _npcQuestState = stateInput;
    DialogIcon* icon = rig->GetDialogIcon();
    DialogNpc* dialog = rig->GetDialogNpc();
    switch (stateInput) {
        case NpcQuestState::Wait:
            // The waiting icon belongs to an open offer: a giver whose quest is already Active at
            // its first frame gets the Wait state but no icon call.
            if (_questState == QuestState::WaitActive && icon) icon->ShowIcon(NpcQuestState::Wait);
            break;
        case NpcQuestState::Talk:
            if (icon) icon->gameObject().SetActive(false);
            ShowDialog();
            break;
        case NpcQuestState::CanTalk:
            if (icon) icon->ShowIcon(NpcQuestState::CanTalk);
            break;
        case NpcQuestState::Angry:
            // Changes the stored state alone; icon and dialog stay as they are.
            break;
        case NpcQuestState::Done:
            if (icon) icon->gameObject().SetActive(false);
            if (dialog) dialog->gameObject().SetActive(false);
            break;
    }
}

void QuestNPC::ShowDialog() {
    DialogNPCController* rig = _dialogController.get();
    if (!rig) return;
    if (DialogNpc* dialog = rig->GetDialogNpc()) dialog->SettingDialogNpc(_dialogText);
}

void QuestNPC::PlayerActiveQuest() {
    // Lets an offer be accepted once. The state changes before anything else runs, so a repeated
    // press, or a call made from within the steps below, returns here.
    if (_questState != QuestState::WaitActive) return;
    _questState = QuestState::Active;
    ActiveStateNpc(NpcQuestState::Talk);
    if (QuestManager* manager = QuestManager::Instance()) manager->GetQuest(this);
    if (PlayerManager* player = PlayerManager::Instance()) {
        RotatePlayerDirection(player->transform().position());
    }
    // Looked up again if the first frame has not run yet (accepted in the same frame it appeared).
    if (_iActiveTalk.missing()) _iActiveTalk = FindTalker(gameObject());
    // Cast again because _iActiveTalk is stored as a plain Component; a null reference gives null
    // and the reaction is skipped.
    if (auto* talker = dynamic_cast<IActiveTalk*>(_iActiveTalk.get())) talker->TalkAction();
}

void QuestNPC::RotatePlayerDirection(const glm::vec3& playerPos) {
    const Vec3 self = transform().position();
    // Giver minus player: the giver's forward ends up pointing away from the player.
    const Vec3 away(self.x - playerPos.x, 0.f, self.z - playerPos.z);
    // The height difference was dropped above, so the direction is level: a giver at (5, 0, 3) and
    // a player at (2, 1, 3) give (3, 0, 0).
    const Quat target = FaceDirection(transform().rotation(), away);
    Tweens::RotateWorld(gameObject(), target, kTurnSeconds);
}

void QuestNPC::DoneQuest(bool result) {
    _isDoneQuest = result;
    _questState = result ? QuestState::Done : QuestState::Failed;
    // A failed quest leaves the icon, dialog and _npcQuestState as they were.
    if (result) ActiveStateNpc(NpcQuestState::Done);
    // Runs for both results. The manager ignores a giver it has not listed, so closing a quest
    // that was never accepted leaves the active one alone.
    if (QuestManager* manager = QuestManager::Instance()) manager->RemoveQuest(this);
}

}  // namespace sq
