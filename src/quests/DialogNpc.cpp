#include "quests/DialogNpc.h"

#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "quests/SlowTextDisplay.h"

namespace sq {

void DialogNpc::Describe(TypeBuilder<DialogNpc>& t) {
    t.Field("listext", &DialogNpc::listext)
        .Field("indexCurrent", &DialogNpc::indexCurrent)
        .Field("_slowTextDisplay", &DialogNpc::_slowTextDisplay)
        .Operation("ShowText", &DialogNpc::ShowText)
        .Validate([](const DialogNpc& d) -> std::optional<std::string> {
            if (d._slowTextDisplay.missing()) return "_slowTextDisplay set to the typewriter of the bubble's text";
            // Its creation step hides it; a bubble that starts hidden would first run that step
            // when its lines show it, and hide them again.
            if (!d.enabled() || !d.gameObject().activeInHierarchy()) {
                return "the bubble enabled and on an object active at load (it hides itself when created)";
            }
            return std::nullopt;
        });
}

void DialogNpc::OnCreate() { gameObject().SetActive(false); }

void DialogNpc::OnShown() { Schedule("ShowText", kFirstLineDelay); }

void DialogNpc::OnHidden() { CancelScheduled("ShowText"); }

void DialogNpc::SettingDialogNpc(const std::vector<std::string>& stringDialogInput) {
    listext.clear();
    listext = stringDialogInput;
    gameObject().SetActive(!listext.empty());
}

void DialogNpc::ShowText() {
    if (listext.empty()) return;
    const int32_t count = static_cast<int32_t>(listext.size());
    // A shorter list may have replaced the one the index was counting through.
    if (indexCurrent < 0 || indexCurrent >= count) indexCurrent = 0;
    ShowTextSlow(listext[static_cast<size_t>(indexCurrent)], count);
    indexCurrent += 1;
    if (indexCurrent == count) indexCurrent = 0;
}

void DialogNpc::ShowTextSlow(const std::string& text, int32_t numberString) {
    Callback<> next;
    if (numberString >= 2) next = Callback<>::Bind(this, &DialogNpc::ShowText);
    _slowTextDisplay->ShowText(text, next);
}

}  // namespace sq
