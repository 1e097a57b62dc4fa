#pragma once
#include "core/InforAQuest.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class QuestNPC;

/// Holds a quest giver's requirement list as the scene sets it and hands the giver a copy on
/// its first frame (an empty list leaves the giver's own list alone).
class NpcControl : public Component {
public:
    static constexpr const char* kTypeName = "NpcControl";
    static void Describe(TypeBuilder<NpcControl>& t);

    const InforAQuestList& inforQuestsThisNPC() const { return _inforQuestsThisNPC; }
    InforAQuestList& inforQuestsThisNPC() { return _inforQuestsThisNPC; }
    QuestNPC* questNPC() const { return _questNPC.get(); }

    void OnFirstFrame() override;

private:
    InforAQuestList _inforQuestsThisNPC;
    Ref<QuestNPC> _questNPC;
};

}  // namespace sq
