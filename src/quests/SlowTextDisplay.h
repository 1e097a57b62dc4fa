#pragma once
#include <string>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class Text;

/// A typewriter: reveals a line in a text label one character at a time, keeping the rest of
/// the line in place but transparent, then asks for the next line after a pause. Characters are
/// whole UTF-8 code points, never split.
class SlowTextDisplay : public Component {
public:
    static constexpr const char* kTypeName = "SlowTextDisplay";
    static void Describe(TypeBuilder<SlowTextDisplay>& t);

    /// Colour tag that hides the part of the line not yet revealed (it keeps its place).
    static constexpr const char* kHiddenOpen = "<color=#00000000>";
    static constexpr const char* kHiddenClose = "</color>";

    /// Where the line is written.
    Ref<Text> textComponent;
    /// Pause after the line is complete before the next line is asked for, game seconds.
    float delayChangeNextDialog = 2.f;

    /// Starts revealing a line; `nextDialog` (may be unset) is called once it has stood a while.
    /// A reveal still running goes on too.
    void ShowText(const std::string& textInput, Callback<> nextDialog);

    float delayBetweenCharacters() const { return _delayBetweenCharacters; }
    const std::string& fullText() const { return _fullText; }
    const std::string& invisibleText() const { return _invisibleText; }
    bool invisibleCharacter() const { return _invisibleCharacter; }

private:
    Routine RevealText(Callback<> nextDialog);

    // Pause after each revealed character, game seconds.
    float _delayBetweenCharacters = 0.05f;
    std::string _fullText;
    std::string _invisibleText;
    bool _invisibleCharacter = true;
};

}  // namespace sq
