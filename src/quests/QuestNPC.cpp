#include "quests/QuestNPC.h"

#include <optional>
#include <string>

#include "core/IActiveTalk.h"

namespace sq {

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
        // A loosely typed reference takes the first component of the object it names; make sure
        // it is the one meant, so a scene cannot wire the wrong part silently.
        .Validate([](const QuestNPC& q) -> std::optional<std::string> {
            const Component* c = q._dialogController.get();
            if (!c || c->typeName() == "DialogNPCController") return std::nullopt;
            return "_dialogController naming an object whose first component is a DialogNPCController (" +
                   c->DebugName() + " is a " + c->typeName() + "), or null";
        })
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

}  // namespace sq
