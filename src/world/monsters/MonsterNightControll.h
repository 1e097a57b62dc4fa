#pragma once
#include <cstdint>
#include <string>

#include "core/TypeObjectTarget.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class TargetObject;

/// The night monster: waits until a photo of it satisfies a quest, then runs straight at the
/// player and attacks once within reach.
class MonsterNightControll : public Component {
public:
    static constexpr const char* kTypeName = "MonsterNightControll";
    static void Describe(TypeBuilder<MonsterNightControll>& t);

    /// The chase ends in an attack this close to the player (scene units, inclusive).
    static constexpr float kAttackDistance = 1.f;

    /// What the monster chases (without it the monster never moves).
    Ref<SceneObject> _playerPos;
    /// The monster's animation controller: states "Idle" and "Run", bool flag "Attack".
    Ref<Animator> _animator;
    /// Chase speed, units per second.
    float _speedRun = 3.f;
    /// State played by IdleMonster.
    int32_t _stringAnimationIdle = Animator::StringToHash("Idle");
    /// State played when the chase starts.
    int32_t _stringAnimationRun = Animator::StringToHash("Run");
    /// Name of the bool flag that is true while attacking.
    std::string _stringBoolAttack = "Attack";
    /// Makes the monster photographable.
    Ref<TargetObject> _targetObject;
    /// The kind handed to the target object.
    TypeObjectTarget _typeObjectTarget = TypeObjectTarget::monsterNight;

    /// The chase is on.
    bool followPlayer() const { return _followPlayer; }

    /// Starts the chase (nothing while it is on); the argument is ignored.
    void FollowPlayer(bool fakeValue);

    /// Hands the target object its kind and the after-photo action.
    void OnFirstFrame() override;
    /// Runs at the player while the chase is on.
    void OnUpdate() override;

private:
    void ActionAffterPhoto();
    void IdleMonster();
    void AttackPlayer();

    bool _followPlayer = false;
};

}  // namespace sq
