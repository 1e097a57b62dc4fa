#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class SlowTextDisplay;

/// The speech bubble above a character: holds its lines and types them out one after another,
/// cycling while it is shown. Hidden from its creation until it gets lines.
class DialogNpc : public Component {
public:
    static constexpr const char* kTypeName = "DialogNpc";
    static void Describe(TypeBuilder<DialogNpc>& t);

    /// Wait after the bubble is shown before its first line starts, game seconds.
    static constexpr float kFirstLineDelay = 0.2f;

    /// The lines to cycle through.
    std::vector<std::string> listext;
    /// Index of the next line to show.
    int32_t indexCurrent = 0;

    /// Takes a copy of the lines; shows the bubble when there is one, hides it when there is none.
    void SettingDialogNpc(const std::vector<std::string>& stringDialogInput);

    SlowTextDisplay* slowTextDisplay() const { return _slowTextDisplay.get(); }

    void OnCreate() override;
    void OnShown() override;
    void OnHidden() override;

private:
    void ShowText();
    void ShowTextSlow(const std::string& text, int32_t numberString);

    Ref<SlowTextDisplay> _slowTextDisplay;
};

}  // namespace sq
