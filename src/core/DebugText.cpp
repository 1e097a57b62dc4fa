#include "core/DebugText.h"

#include "platform/core/FieldJson.h"
#include "platform/ui/Text.h"

namespace sq {

void DebugText::Describe(TypeBuilder<DebugText>& t) {
    t.Field("m_Text", &DebugText::m_Text).Operation("ShowDebugOnScreen", &DebugText::ShowDebugOnScreen);
}

void DebugText::ShowDebugOnScreen(std::string textInput) { m_Text->text += textInput; }

}  // namespace sq
