#pragma once
#include <string>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class Button;
class Text;

/// The context button ("Talk!", "Food!"): one caption and one click action, both replaced by
/// each new offer.
class ButtonInteract : public Component {
  public:
    static constexpr const char* kTypeName = "ButtonInteract";
    static void Describe(TypeBuilder<ButtonInteract>& t);

    /// Drops the actions added at run time (those bound in the scene stay), adds this one and
    /// sets the caption.
    void SetButtonEvent(const std::string& textButtonInput, const Callback<>& actionInput);

    /// The clickable button.
    Button* button() const { return _buttonPlayerInteract.get(); }
    /// The caption.
    Text* caption() const { return _textButton.get(); }

  private:
    Ref<Button> _buttonPlayerInteract{"_buttonPlayerInteract"};
    Ref<Text> _textButton{"_textButton"};
};

}  // namespace sq
