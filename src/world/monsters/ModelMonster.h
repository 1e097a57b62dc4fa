#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

class Animator;

/// A path monster's model: swims while travelling; when framed it stops swimming and turns to
/// face the player about the vertical axis.
class ModelMonster : public Component {
public:
    static constexpr const char* kTypeName = "ModelMonster";
    static void Describe(TypeBuilder<ModelMonster>& t);

    /// Game seconds of the turn towards the player.
    static constexpr float kTurnSeconds = 0.2f;

    /// The model's animation controller (bool flag "Swim").
    Ref<Animator> _animator;
    /// Name of the bool flag that is true while swimming.
    std::string stringAnimtionTriggerSwim = "Swim";

    /// True: framed (CameraTargetMonster); false: no longer framed (CameraNotTargetMonster).
    void TargetCameraModel(bool isTarget);
    /// Stops any turn, stops swimming and turns to the player.
    void CameraTargetMonster();
    /// Stops any turn where it is and swims again.
    void CameraNotTargetMonster();

    /// Starts swimming.
    void OnCreate() override;

private:
    void RotateTargetPlayer(Vec3 playerPos);
};

}  // namespace sq
