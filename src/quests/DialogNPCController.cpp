#include "quests/DialogNPCController.h"

#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "quests/DialogIcon.h"
#include "quests/DialogNpc.h"

namespace sq {

void DialogNPCController::Describe(TypeBuilder<DialogNPCController>& t) {
    t.Field("_dialogIcon", &DialogNPCController::_dialogIcon).Field("_dialogNPC", &DialogNPCController::_dialogNPC)
        .Validate([](const DialogNPCController& c) -> std::optional<std::string> {
            if (c._dialogIcon.missing() || c._dialogNPC.missing()) {
                return "_dialogIcon and _dialogNPC set to the rig's mood icon and speech bubble";
            }
            return std::nullopt;
        });
}

void DialogNPCController::OnFirstFrame() {
    DialogIcon* icon = _dialogIcon.get();
    if (!icon) return;
    // Grown from the rig's own scale, so an icon authored at another scale still pulses around
    // the rig's size.
    const Vec3 s = transform().localScale();
    // With a rig scale of 1 the icon grows to 1.1 on each axis in 0.3 s and shrinks back in
    // another 0.3 s. The loop has no end of its own, hence the kill in OnHidden.
    Tweens::Scale(icon->gameObject(), s + Vec3(kPulseGrowth), kPulseSeconds).SetLoops(-1, LoopType::Yoyo);
}

void DialogNPCController::OnHidden() {
    if (DialogIcon* icon = _dialogIcon.get()) Tweens::Kill(icon->gameObject(), false);
}

}  // namespace sq
