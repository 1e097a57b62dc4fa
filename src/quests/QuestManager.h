#pragma once
#include <cstdint>
#include <vector>

#include "core/InforAQuest.h"
#include "platform/core/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class PopupQuest;
class QuestNPC;
class QuestScreen;

/// The quests the player has accepted and still has open; the newest of them is the active
/// quest, pushed on every change to the popup, the target registry, the arrow and (through the
/// hub's active-icon event) every target object.
class QuestManager : public Singleton<QuestManager> {
public:
    static constexpr const char* kTypeName = "QuestManager";
    static void Describe(TypeBuilder<QuestManager>& t);

    /// Late in every phase, so that every target object has subscribed to the hub before the
    /// first frame here switches them all off.
    static constexpr int kPhaseOrder = 1000;

    /// Adds an accepted quest (once) and makes it the active one.
    void GetQuest(QuestNPC* questNPC);
    /// Drops a closed quest; the newest remaining one becomes active, or none.
    void RemoveQuest(QuestNPC* questNPC);
    /// Pushes the active quest (or its absence) to popup, registry, arrow and target objects.
    void ActiveQuestCurrent();
    /// The active quest's giver, or null when no quest is open.
    QuestNPC* GetQuestCurrent() const { return _questNpc.get(); }

    /// The open quests, oldest first.
    const std::vector<Ref<QuestNPC>>& listQuests() const { return _listQuests; }
    int32_t questIndexCurrent() const { return _questIndexCurrent; }
    QuestScreen* questScreen() const { return _questScreen.get(); }

    void OnFirstFrame() override;

private:
    // The popup through the quest screen; logs once and gives null when it is not set.
    PopupQuest* Popup();
    void ActiveQuestObjectTarget(const InforAQuestList* list);

    std::vector<Ref<QuestNPC>> _listQuests;
    int32_t _questIndexCurrent = 0;
    Ref<QuestScreen> _questScreen;
    Ref<QuestNPC> _questNpc;
};

}  // namespace sq
