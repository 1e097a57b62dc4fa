#include "quests/DialogNightLines.h"

#include <optional>

#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "quests/DialogNpc.h"

namespace sq {
namespace {

// The sky material's float property that the night-fall fades.
constexpr const char* kExposure = "_Exposure";
// Exposures this close above the night's count as night (float fades end exactly on it).
constexpr float kExposureSlack = 1e-4f;

}  // namespace

void DialogNightLines::Describe(TypeBuilder<DialogNightLines>& t) {
    t.Field("_dialogNpc", &DialogNightLines::_dialogNpc)
        .Field("skybox", &DialogNightLines::skybox)
        .Field("nightLines", &DialogNightLines::nightLines)
        .Validate([](const DialogNightLines& d) -> std::optional<std::string> {
            if (d._dialogNpc.missing()) return "_dialogNpc naming the speech bubble (its DialogNpc)";
            if (d.skybox.missing()) return "skybox naming the scene's Environment";
            if (d.nightLines.empty()) return "at least one of nightLines";
            return std::nullopt;
        });
}

void DialogNightLines::OnUpdate() {
    if (swapped_) return;
    DialogNpc* bubble = _dialogNpc.get();
    Environment* sky = skybox.get();
    // Only a bubble that is talking: handing lines to a hidden one would show it.
    if (!bubble || !sky || !bubble->gameObject().activeSelf()) return;
    if (sky->skyMaterial().GetFloat(kExposure, sky->skyExposure) > sky->nightExposure + kExposureSlack) return;
    swapped_ = true;
    bubble->SettingDialogNpc(nightLines);
}

}  // namespace sq
