#include "player/interact/ButtonInteract.h"

#include <optional>

#include "platform/core/FieldJson.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace sq {

void ButtonInteract::Describe(TypeBuilder<ButtonInteract>& t) {
    t.Field("_buttonPlayerInteract", &ButtonInteract::_buttonPlayerInteract)
        .Field("_textButton", &ButtonInteract::_textButton)
        .Validate([](const ButtonInteract& b) -> std::optional<std::string> {
            if (b._buttonPlayerInteract.missing())
                return "_buttonPlayerInteract naming the context button's Button";
            if (b._textButton.missing())
                return "_textButton naming the Text that is the button's caption";
            return std::nullopt;
        });
}

void ButtonInteract::SetButtonEvent(const std::string& textButtonInput,
                                    const Callback<>& actionInput) {
    Button& button = *_buttonPlayerInteract;
    // Without this the previous offer's action would stay and one click would run both.
    button.RemoveAllListeners();
    button.AddListener(actionInput);
    _textButton->text = textButtonInput;
}

}  // namespace sq
