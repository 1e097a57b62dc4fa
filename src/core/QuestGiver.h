#pragma once
#include <cstdint>
#include <string>

#include "core/InforAQuest.h"
#include "platform/core/Component.h"

namespace sq {

class SceneObject;

/// What the rest of the game reads of a quest giver: its quest's id, name and requirement list,
/// and the point the quest arrow aims at. The quest giver itself (QuestNPC) lives with the quests;
/// the target registry, the arrow and the camera's album sit below them and see only this.
class QuestGiver : public Component {
public:
    virtual int32_t GetIDQuest() const = 0;
    virtual const std::string& GetTextNameQuest() const = 0;
    /// The requirement list itself (not a copy).
    virtual const InforAQuestList& GetAllTypeObjectNeedTargetOnQuest() const = 0;
    /// The point the quest arrow aims at (null while unset; the giver fills in its own transform).
    virtual SceneObject* GetQuestPos() const = 0;
};

}  // namespace sq
