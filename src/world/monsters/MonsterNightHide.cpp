#include "world/monsters/MonsterNightHide.h"

#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "world/monsters/LightController.h"

namespace sq {

void MonsterNightHide::Describe(TypeBuilder<MonsterNightHide>& t) {
    t.Field("_lightController", &MonsterNightHide::_lightController)
        .Validate([](const MonsterNightHide& h) -> std::optional<std::string> {
            if (h._lightController.missing()) return "_lightController naming the night-fall (its LightController)";
            return std::nullopt;
        });
}

void MonsterNightHide::OnFirstFrame() {
    // Every part the model built under the monster, taken once: the model is whole by now.
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) renderers_.emplace_back(r);
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) {
        // Trigger volumes are no obstacle and show nothing; they keep working by day.
        if (!c->isTrigger) colliders_.emplace_back(c);
    }
    const LightController* night = _lightController.get();
    SetOut(night && night->nightFallen());
}

void MonsterNightHide::OnUpdate() {
    if (out_) return;
    const LightController* night = _lightController.get();
    if (night && night->nightFallen()) SetOut(true);
}

void MonsterNightHide::SetOut(bool out) {
    out_ = out;
    for (const Ref<MeshRenderer>& r : renderers_) {
        if (MeshRenderer* renderer = r.get()) renderer->SetEnabled(out);
    }
    for (const Ref<Collider>& c : colliders_) {
        if (Collider* collider = c.get()) collider->SetEnabled(out);
    }
}

}  // namespace sq
