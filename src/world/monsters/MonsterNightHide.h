#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class Collider;
class LightController;
class MeshRenderer;

/// On the night monster: a shy creature that only comes out at night. Until night has fallen its
/// renderers (so also its target check, which follows a renderer) and its solid colliders are
/// off: nobody sees, photographs or bumps into it by day. Once the night-fall's fade has ended
/// they come on, for good.
class MonsterNightHide : public Component {
public:
    static constexpr const char* kTypeName = "MonsterNightHide";
    static void Describe(TypeBuilder<MonsterNightHide>& t);

    /// The night-fall whose end brings the monster out.
    Ref<LightController> _lightController{"_lightController"};

    /// Whether the monster is out (its renderers and colliders on).
    bool isOut() const { return out_; }

    /// Switches the monster's renderers and solid colliders off, unless night has fallen.
    void OnFirstFrame() override;
    /// Brings the monster out once night has fallen.
    void OnUpdate() override;

private:
    void SetOut(bool out);

    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<Collider>> colliders_;
    bool out_ = true;
};

}  // namespace sq
