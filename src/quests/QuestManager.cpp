#include "quests/QuestManager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/EventManager.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "quests/PopupQuest.h"
#include "quests/QuestNPC.h"
#include "quests/QuestScreen.h"
#include "targeting/ArrowTargetManager.h"
#include "targeting/TargetIconManager.h"

namespace sq {

void QuestManager::Describe(TypeBuilder<QuestManager>& t) {
    t.Field("_listQuests", &QuestManager::_listQuests)
        .Field("_questIndexCurrent", &QuestManager::_questIndexCurrent)
        .Field("_questScreen", &QuestManager::_questScreen)
        .Field("_questNpc", &QuestManager::_questNpc)
        .Order(kPhaseOrder)
        .Validate([](const QuestManager& m) -> std::optional<std::string> {
            if (!m.enabled() || !m.gameObject().activeInHierarchy()) {
                return "the quest manager enabled and on an object active at load (its first frame switches "
                       "every target off until a quest is accepted)";
            }
            if (m._questScreen.missing()) return "_questScreen set to the object holding the QuestScreen";
            if (!m._questScreen->GetPopupQuest()) return "_questScreen naming a QuestScreen whose _popupQuest is set";
            return std::nullopt;
        });
}

PopupQuest* QuestManager::Popup() {
    QuestScreen* screen = _questScreen.get();
    PopupQuest* popup = screen ? screen->GetPopupQuest() : nullptr;
    // FirstReport is asked only when the popup is null, so a successful lookup never uses up the
    // single report.
    if (!popup && FirstReport("_questScreen")) {
        // The registry, arrow and targets must still follow the quest: only the card is skipped.
        Log::Error("{}: no quest popup: set _questScreen to a QuestScreen whose _popupQuest is set", DebugName());
    }
    return popup;
}

void QuestManager::OnFirstFrame() { ActiveQuestObjectTarget(nullptr); }

void QuestManager::GetQuest(QuestNPC* questNPC) {
    if (!questNPC) return;
    const bool listed = std::any_of(_listQuests.begin(), _listQuests.end(),
                                    [questNPC](const Ref<QuestNPC>& q) { return q.get() == questNPC; });
    // Accepting a listed quest again changes nothing: with A, B in the list, a second GetQuest(A)
    // leaves B active.
    if (listed) return;
    _listQuests.emplace_back(questNPC);
    ActiveQuestCurrent();
}

void QuestManager::RemoveQuest(QuestNPC* questNPC) {
    if (!questNPC) return;
    const auto it = std::find_if(_listQuests.begin(), _listQuests.end(),
                                 [questNPC](const Ref<QuestNPC>& q) { return q.get() == questNPC; });
    if (it == _listQuests.end()) return;
    // Erasing keeps the order of the rest: from A, B, C, removing C makes B active, while removing
    // A leaves C active.
    _listQuests.erase(it);
    ActiveQuestCurrent();
}

void QuestManager::ActiveQuestCurrent() {
    // A giver destroyed while listed is no open quest any more.
    _listQuests.erase(std::remove_if(_listQuests.begin(), _listQuests.end(),
                                     [](const Ref<QuestNPC>& q) { return q.missing(); }),
                      _listQuests.end());
    PopupQuest* popup = Popup();
    TargetIconManager* registry = TargetIconManager::Instance();
    // Tested after the purge, so a list holding only destroyed givers counts as empty.
    if (_listQuests.empty()) {
        if (popup) popup->ShowDataQuest(nullptr);
        if (registry) registry->SetTargetObjectQuestData(nullptr);
        _questNpc.Reset();
        if (ArrowTargetManager* arrow = ArrowTargetManager::Instance()) arrow->AddPointerToList(nullptr);
        ActiveQuestObjectTarget(nullptr);
        return;
    }
    _questIndexCurrent = static_cast<int32_t>(_listQuests.size()) - 1;
    // The list is not empty and the purge left no missing entries, so there is a giver to
    // dereference below.
    _questNpc = _listQuests.back().get();
    QuestNPC* quest = _questNpc.get();
    if (popup) popup->ShowDataQuest(quest);
    if (registry) registry->SetTargetObjectQuestData(quest);
    if (ArrowTargetManager* arrow = ArrowTargetManager::Instance()) arrow->AddPointerToList(quest);
    ActiveQuestObjectTarget(&quest->GetAllTypeObjectNeedTargetOnQuest());
}

void QuestManager::ActiveQuestObjectTarget(const InforAQuestList* list) {
    EventManager* hub = EventManager::Instance();
    if (!hub) return;
    // Switches off the previous quest's kinds first; without it they would stay on beside the new
    // ones. A null list ends here, with nothing switched back on.
    hub->ActiveEventActiveIcon(TypeObjectTarget::empty);
    if (!list) return;
    // A copy: a target switched on may change the giver's list inside the raise.
    const InforAQuestList lines = *list;
    for (const auto& line : lines) {
        if (line) hub->ActiveEventActiveIcon(line->objectTarget);
    }
}

}  // namespace sq
