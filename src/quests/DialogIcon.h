#pragma once
#include <memory>

#include "core/NpcQuestState.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Sprite.h"

namespace sq {

class Image;

/// The mood icon above a character: shows the picture for what the character is doing.
class DialogIcon : public Component {
public:
    static constexpr const char* kTypeName = "DialogIcon";
    static void Describe(TypeBuilder<DialogIcon>& t);

    /// Picks the picture for the state (Done keeps the current one) and shows the icon.
    void ShowIcon(NpcQuestState npcQuestState);

    Image* iconImage() const { return _iconImage.get(); }

private:
    Ref<Image> _iconImage;
    std::shared_ptr<Sprite> _iconWaiting;
    std::shared_ptr<Sprite> _iconTalking;
    std::shared_ptr<Sprite> _iconHappy;
    std::shared_ptr<Sprite> _iconAngry;
};

}  // namespace sq
