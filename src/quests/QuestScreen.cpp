#include "quests/QuestScreen.h"

#include "platform/core/FieldJson.h"
#include "quests/PopupQuest.h"

namespace sq {

void QuestScreen::Describe(TypeBuilder<QuestScreen>& t) { t.Field("_popupQuest", &QuestScreen::_popupQuest); }

}  // namespace sq
