#include "world/birds/Bird.h"

#include <cmath>
#include <optional>

#include "platform/anim/Animator.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "targeting/TargetObject.h"

namespace sq {
namespace {

// Start headings are whole degrees from 0 to 359.
constexpr int kFullTurnDegrees = 360;

// Returns nothing for a valid value, otherwise the text of what is required. Zero passes;
// negative, infinite and NaN values do not.
std::optional<std::string> CheckDuration(float seconds, const char* name) {
    if (std::isfinite(seconds) && seconds >= 0.f) return std::nullopt;
    return std::string(name) + " of 0 seconds or more";
}

}  // namespace

void Bird::Describe(TypeBuilder<Bird>& t) {
    t.Field("_targetObject", &Bird::_targetObject)
        .Field("_animator", &Bird::_animator)
        .Field("_posTarget", &Bird::_posTarget)
        .Field("_stringBoolFly", &Bird::_stringBoolFly)
        .Field("pathRandomRange", &Bird::pathRandomRange)
        .Field("durationDown", &Bird::durationDown)
        .Field("durationUp", &Bird::durationUp)
        .Validate([](const Bird& b) -> std::optional<std::string> {
            if (b._targetObject.missing()) return "_targetObject: the bird's TargetObject (kind bird, 1)";
            if (b._animator.missing()) return "_animator: the Animator of the bird's model";
            return std::nullopt;
        })
        .Validate([](const Bird& b) { return CheckDuration(b.durationDown, "durationDown"); })
        .Validate([](const Bird& b) { return CheckDuration(b.durationUp, "durationUp"); });
}

void Bird::PlayAnimEat() { _animator->SetBool(_stringBoolFly, false); }

void Bird::PlayAnimFly() { _animator->SetBool(_stringBoolFly, true); }

void Bird::SwichState(BaseStateObject<Bird>& birdState) {
    // Set before entering, so that a switch made inside EnterState stays in force instead of being
    // overwritten here.
    _state = &birdState;
    birdState.EnterState(*this);
}

void Bird::StartPos(Vec3 posStart) {
    transform().SetLocalPosition(posStart);
    // The upper bound is excluded, so 360 never comes up as a duplicate of 0.
    const int yaw = Random::Range(0, kFullTurnDegrees);
    transform().SetEulerAngles(Vec3(0.f, static_cast<float>(yaw), 0.f));
}

void Bird::SwichStateFly(Vec3 targetPos) {
    // Must come before the switch, because EnterState runs inside it and would otherwise find the
    // previous flight's end point.
    _posTarget = targetPos;
    SwichState(birdFlyUp);
}

void Bird::SwichStateDown(Vec3 targetPos) {
    _posTarget = targetPos;
    SwichState(birdFlyDow);
}

void Bird::Land() { SwichState(birdEat); }

void Bird::OnFirstFrame() { SwichState(birdEat); }

void Bird::OnUpdate() {
    // No state is set until the first switch, so an earlier update does nothing.
    if (_state) _state->UpdateState(*this);
}

}  // namespace sq
