#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sq {

class Animator;

/// Shows the walk cycle while the player moves over the ground: sets the model's "Walk" flag from
/// the player's horizontal speed each frame (the photo states of the model ignore the flag).
class PlayerWalkAnimation : public Component {
public:
    static constexpr const char* kTypeName = "PlayerWalkAnimation";
    static void Describe(TypeBuilder<PlayerWalkAnimation>& t);

    /// The model's animation controller.
    Ref<Animator> _animator{"_animator"};
    /// Slower than this (metres per real second) counts as standing; below a slow stroll.
    float _minWalkSpeed = 0.3f;
    /// Whether the walk cycle is on.
    bool _walking = false;

    void OnFirstFrame() override;
    void OnLateUpdate() override;

private:
    Vec3 last_{0.f};
};

}  // namespace sq
