#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/InforAQuest.h"
#include "core/NpcQuestState.h"
#include "core/QuestState.h"
#include "core/QuestGiver.h"
#include "core/QuestType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Sprite.h"

namespace sq {

class DialogNPCController;

/// A quest giver's record, on the character's object: the quest's id, name, description,
/// picture, dialog lines and requirement list, the point the quest arrow aims at, and the
/// giver's two states. Read by the quest manager, popup, target registry, arrow and interaction.
class QuestNPC : public QuestGiver {
public:
    static constexpr const char* kTypeName = "QuestNPC";
    static void Describe(TypeBuilder<QuestNPC>& t);

    /// Takes a new list holding the same requirement records, and offers the quest again.
    void InitQuestNpc(const InforAQuestList& inforAllObjectOnQuests);
    /// Stores what the character shows and updates its icon and dialog (nothing without a rig).
    void ActiveStateNpc(NpcQuestState stateInput);
    /// The player accepts the quest: talk, join the quest manager, turn away, react.
    void PlayerActiveQuest();
    /// Closes the quest (Done on true, Failed on false) and leaves the quest manager.
    void DoneQuest(bool result);

    /// The character's dialog rig (null while unset).
    DialogNPCController* GetDialogController() const { return _dialogController.get(); }

    /// The point the quest arrow aims at (null while unset; the giver fills in its own transform).
    SceneObject* GetQuestPos() const override { return _questPos.get(); }
    /// The requirement list itself (not a copy).
    InforAQuestList& GetAllTypeObjectNeedTargetOnQuest() { return _listQuestTypeObjectOnQuest; }
    const InforAQuestList& GetAllTypeObjectNeedTargetOnQuest() const override { return _listQuestTypeObjectOnQuest; }
    int32_t GetIDQuest() const override { return _idQuest; }
    QuestType GetTypeQuest() const { return _questType; }
    QuestState GetQuestState() const { return _questState; }

    /// Every giver in the scene, shown or hidden, in scene order: taken once by those that look at
    /// the givers every frame, so that no frame walks the whole scene for them.
    static std::vector<Ref<QuestNPC>> AllIn(const Scene& scene);
    NpcQuestState GetNPCQuestState() const { return _npcQuestState; }
    const std::string& GetTextNameQuest() const override { return _textNameQuest; }
    const std::string& GetTextDescribeQuest() const { return _textDescribeQuest; }
    const std::shared_ptr<Sprite>& GetImageQuest() const { return _imageDemo; }
    bool GetInitDone() const { return _initDone; }

    void OnFirstFrame() override;

private:
    void ShowDialog();
    void RotatePlayerDirection(const glm::vec3& playerPos);

    int32_t _idQuest = 0;
    QuestState _questState = QuestState::WaitActive;
    QuestType _questType = QuestType::PhotoPerson;
    NpcQuestState _npcQuestState = NpcQuestState::Wait;
    std::string _textNameQuest;
    std::string _textDescribeQuest;
    std::shared_ptr<Sprite> _imageDemo;
    std::vector<std::string> _dialogText;
    bool _isDoneQuest = false;
    Ref<SceneObject> _questPos;
    Ref<DialogNPCController> _dialogController;
    // The component of this object that implements IActiveTalk, found on the first frame.
    Ref<Component> _iActiveTalk;
    InforAQuestList _listQuestTypeObjectOnQuest;
    bool _initDone = false;
};

}  // namespace sq
