#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class PopupQuest;

/// Holder through which the quest manager reaches the quest popup.
class QuestScreen : public Component {
public:
    static constexpr const char* kTypeName = "QuestScreen";
    static void Describe(TypeBuilder<QuestScreen>& t);

    /// The quest popup (null while unset).
    PopupQuest* GetPopupQuest() const { return _popupQuest.get(); }

private:
    Ref<PopupQuest> _popupQuest;
};

}  // namespace sq
