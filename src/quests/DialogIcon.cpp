#include "quests/DialogIcon.h"

#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace sq {

void DialogIcon::Describe(TypeBuilder<DialogIcon>& t) {
    t.Field("_iconImage", &DialogIcon::_iconImage)
        .Field("_iconWaiting", &DialogIcon::_iconWaiting)
        .Field("_iconTalking", &DialogIcon::_iconTalking)
        .Field("_iconHappy", &DialogIcon::_iconHappy)
        .Field("_iconAngry", &DialogIcon::_iconAngry)
        .Validate([](const DialogIcon& d) -> std::optional<std::string> {
            if (d._iconImage.missing()) return "_iconImage set to the image that shows the mood picture";
            return std::nullopt;
        });
}

void DialogIcon::ShowIcon(NpcQuestState npcQuestState) {
    Image& image = *_iconImage;
    switch (npcQuestState) {
        case NpcQuestState::Wait:
            image.sprite = _iconWaiting;
            break;
        case NpcQuestState::Talk:
        // Being able to talk and talking share one picture.
        case NpcQuestState::CanTalk:
            image.sprite = _iconTalking;
            break;
        case NpcQuestState::Angry:
            image.sprite = _iconAngry;
            break;
        case NpcQuestState::Done:
        default:
            break;  // keeps the picture it has
    }
    // Placed after the switch so that states which change no picture still bring up an icon that
    // was hidden.
    gameObject().SetActive(true);
}

}  // namespace sq
