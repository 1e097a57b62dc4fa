#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"
#include "world/birds/BaseStateObject.h"
#include "world/birds/BirdEat.h"
#include "world/birds/BirdFlyDow.h"
#include "world/birds/BirdFlyUp.h"

namespace sq {

class Animator;
class TargetObject;

/// A bird of a flock: eats on the ground (photographable), flies up when its zone says so and
/// glides back down to a cell later. Flights are in the local space of the bird's parent object.
class Bird : public Component {
public:
    static constexpr const char* kTypeName = "Bird";
    static void Describe(TypeBuilder<Bird>& t);

    /// End point of the next or current flight (parent's local space).
    Vec3 _posTarget{0.f};
    /// The animation flag that is true while flying.
    std::string _stringBoolFly = "Fly";
    /// Sideways shift of a flight's middle point on x and on z (units, either way).
    int32_t pathRandomRange = 10;
    /// Seconds of a flight down.
    float durationDown = 3.f;
    /// Seconds of a flight up.
    float durationUp = 3.f;

    /// The three states; each bird owns its own.
    BirdEat birdEat;
    BirdFlyUp birdFlyUp;
    BirdFlyDow birdFlyDow;

    /// The bird's target object (a missing one abandons the calling step, logged once).
    TargetObject& GetTargetObject() const { return *_targetObject; }
    Vec3 GetPosTarget() const { return _posTarget; }
    /// The current state (null before the first frame).
    BaseStateObject<Bird>* currentState() const { return _state; }

    /// Flying flag off (eating on the ground).
    void PlayAnimEat();
    /// Flying flag on.
    void PlayAnimFly();
    /// Makes the state current and enters it (again, if it already is).
    void SwichState(BaseStateObject<Bird>& birdState);
    /// Start of play: on `posStart` (local) with a random whole-degree heading.
    void StartPos(Vec3 posStart);
    /// Flies up to `targetPos` (local).
    void SwichStateFly(Vec3 targetPos);
    /// Flies down to `targetPos` (local), to eat there.
    void SwichStateDown(Vec3 targetPos);
    /// End of a flight down: starts eating.
    void Land();

    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    Ref<TargetObject> _targetObject{"_targetObject"};
    Ref<Animator> _animator{"_animator"};
    BaseStateObject<Bird>* _state = nullptr;
};

}  // namespace sq
