#include "quests/SlowTextDisplay.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/core/FieldJson.h"
#include "platform/ui/Text.h"

namespace sq {
namespace {

// Byte offsets where each character of a UTF-8 text starts, plus the text's end. A malformed
// sequence counts as one character per stray byte, so a cut never lands inside a character
// the label would draw.
std::vector<size_t> CharacterStarts(const std::string& s) {
    std::vector<size_t> starts;
    size_t i = 0;
    while (i < s.size()) {
        starts.push_back(i);
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t length = 1;
        if ((lead & 0xE0u) == 0xC0u) {
            length = 2;
        } else if ((lead & 0xF0u) == 0xE0u) {
            length = 3;
        } else if ((lead & 0xF8u) == 0xF0u) {
            length = 4;
        }
        size_t next = i + 1;
        while (next < s.size() && next < i + length && (static_cast<unsigned char>(s[next]) & 0xC0u) == 0x80u) {
            ++next;
        }
        i = next;
    }
    starts.push_back(s.size());
    return starts;
}

}  // namespace

void SlowTextDisplay::Describe(TypeBuilder<SlowTextDisplay>& t) {
    t.Field("textComponent", &SlowTextDisplay::textComponent)
        .Field("delayBetweenCharacters", &SlowTextDisplay::_delayBetweenCharacters)
        .Field("delayChangeNextDialog", &SlowTextDisplay::delayChangeNextDialog)
        .Field("fullText", &SlowTextDisplay::_fullText)
        .Field("invisibleText", &SlowTextDisplay::_invisibleText)
        .Field("invisibleCharacter", &SlowTextDisplay::_invisibleCharacter)
        .Validate([](const SlowTextDisplay& s) -> std::optional<std::string> {
            if (s._delayBetweenCharacters < 0.f) return "delayBetweenCharacters of 0 seconds or more";
            if (s.delayChangeNextDialog < 0.f) return "delayChangeNextDialog of 0 seconds or more";
            return std::nullopt;
        });
}

void SlowTextDisplay::ShowText(const std::string& textInput, Callback<> nextDialog) {
    _fullText = textInput;
    if (Text* label = textComponent.get()) label->text.clear();
    StartRoutine(RevealText(std::move(nextDialog)));
}

Routine SlowTextDisplay::RevealText(Callback<> nextDialog) {
    if (textComponent.missing()) co_return;
    // The line as it was handed over: a later line started meanwhile writes into the label too,
    // but does not change what this reveal spells out.
    const std::string line = _fullText;
    const std::vector<size_t> starts = CharacterStarts(line);
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t cut = starts[i];
        if (_invisibleCharacter) {
            _invisibleText = std::string(kHiddenOpen) + line.substr(cut) + kHiddenClose;
        }
        Text* label = textComponent.get();
        if (!label) co_return;
        label->text = line.substr(0, cut) + _invisibleText;
        co_await WaitSeconds{_delayBetweenCharacters};
    }
    co_await WaitSeconds{delayChangeNextDialog};
    if (nextDialog) nextDialog();
}

}  // namespace sq
