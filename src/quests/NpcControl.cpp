#include "quests/NpcControl.h"

#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "quests/QuestNPC.h"

namespace sq {

void NpcControl::Describe(TypeBuilder<NpcControl>& t) {
    t.Field("_inforQuestsThisNPC", &NpcControl::_inforQuestsThisNPC).Field("_questNPC", &NpcControl::_questNPC)
        .Validate([](const NpcControl& n) -> std::optional<std::string> {
            if (!n._inforQuestsThisNPC.empty() && n._questNPC.missing()) {
                return "_questNPC set to the quest giver to feed (usually this object) when "
                       "_inforQuestsThisNPC has lines";
            }
            for (size_t i = 0; i < n._inforQuestsThisNPC.size(); ++i) {
                const auto& r = n._inforQuestsThisNPC[i];
                const std::string at = "_inforQuestsThisNPC[" + std::to_string(i) + "]";
                // Tested before the kind below is read through the pointer; a null third entry is
                // reported as _inforQuestsThisNPC[2].
                if (!r) return at + ": a requirement, not null";
                if (r->objectTarget == TypeObjectTarget::empty) {
                    return at + ": a kind other than empty (4), which only switches targets off";
                }
            }
            return std::nullopt;
        });
}

void NpcControl::OnFirstFrame() {
    // Returns before _questNPC is dereferenced, since validation accepts a missing giver here.
    if (_inforQuestsThisNPC.empty()) return;
    _questNPC->InitQuestNpc(_inforQuestsThisNPC);
}

}  // namespace sq
