#include "player/PlayerWalkAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"

namespace sq {

void PlayerWalkAnimation::Describe(TypeBuilder<PlayerWalkAnimation>& t) {
    t.Field("_animator", &PlayerWalkAnimation::_animator)
        .Field("_minWalkSpeed", &PlayerWalkAnimation::_minWalkSpeed)
        .Field("_walking", &PlayerWalkAnimation::_walking);
}

// Without this the first step would be measured from the origin.
void PlayerWalkAnimation::OnFirstFrame() { last_ = transform().position(); }

void PlayerWalkAnimation::OnLateUpdate() {
    const Vec3 now = transform().position();
    const Vec3 moved(now.x - last_.x, 0.f, now.z - last_.z);
    last_ = now;
    // Walking runs on real time, so the speed does too.
    const float dt = scene().time().unscaledDeltaTime();
    // A zero dt counts as standing, which also avoids dividing by it; 0.01 units in 0.02 s is 0.5,
    // above the default 0.3.
    const bool walking = dt > 0.f && Magnitude(moved) / dt >= _minWalkSpeed;
    if (walking == _walking) return;
    _walking = walking;
    if (Animator* a = _animator.get()) a->SetBool("Walk", walking);
}

}  // namespace sq
