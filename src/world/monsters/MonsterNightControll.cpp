#include "world/monsters/MonsterNightControll.h"

#include <algorithm>

#include "platform/core/Callback.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "targeting/TargetObject.h"

namespace sq {

void MonsterNightControll::Describe(TypeBuilder<MonsterNightControll>& t) {
    t.Field("_playerPos", &MonsterNightControll::_playerPos)
        .Field("_animator", &MonsterNightControll::_animator)
        .Field("_speedRun", &MonsterNightControll::_speedRun)
        .Field("_stringAnimationIdle", &MonsterNightControll::_stringAnimationIdle)
        .Field("_stringAnimationRun", &MonsterNightControll::_stringAnimationRun)
        .Field("_stringBoolAttack", &MonsterNightControll::_stringBoolAttack)
        .Field("_targetObject", &MonsterNightControll::_targetObject)
        .Field("_followPlayer", &MonsterNightControll::_followPlayer)
        .Field("_typeObjectTarget", &MonsterNightControll::_typeObjectTarget)
        .Operation("FollowPlayer", &MonsterNightControll::FollowPlayer)
        // For the attack clip's last frame.
        .Operation("IdleMonster", &MonsterNightControll::IdleMonster);
}

void MonsterNightControll::OnFirstFrame() {
    // The bool callback is left empty, so this monster does not react through it; the one without
    // an argument starts the chase.
    _targetObject->InitTargetObject(
        _typeObjectTarget, Callback<bool>(),
        Callback<>::Bind(this, &MonsterNightControll::ActionAffterPhoto));
}

void MonsterNightControll::ActionAffterPhoto() {
    FollowPlayer(false);
}

void MonsterNightControll::FollowPlayer(bool /*fakeValue*/) {
    // Keeps a repeated call from restarting the run state in the middle of a chase.
    if (_followPlayer) return;
    _animator->Play(_stringAnimationRun);
    // Clears the flag an earlier attack set, which IdleMonster leaves as it is.
    _animator->SetBool(_stringBoolAttack, false);
    _followPlayer = true;
}

void MonsterNightControll::AttackPlayer() {
    _animator->SetBool(_stringBoolAttack, true);
    _followPlayer = false;
}

void MonsterNightControll::IdleMonster() {
    _animator->Play(_stringAnimationIdle);
    _followPlayer = false;
}

void MonsterNightControll::OnUpdate() {
    if (!_followPlayer) return;
    const SceneObject* player = _playerPos.get();
    if (!player) return;
    Transform& t = transform();
    const Vec3 self = t.position();
    const Vec3 target = player->transform().position();
    const float distance = Distance(self, target);
    // The distance is taken before this frame's step. At 1.04 units a step of 0.05 ends at 0.99,
    // and the attack comes on the next frame. The attacking frame still makes its own step below.
    if (distance <= kAttackDistance) {
        AttackPlayer();
    } else {
        FollowPlayer(false);
    }
    // Full 3D: the monster pitches towards a player above or below it. The step never passes
    // the player, so a fast monster or a long frame cannot leave it behind the player.
    const Vec3 dir = Normalize(target - self);
    t.SetPosition(self + dir * std::min(_speedRun * scene().time().deltaTime(), distance));
    // Standing exactly on the player gives no direction, so the old rotation is kept.
    if (dir != Vec3(0.f)) t.SetRotation(FaceDirection(t.rotation(), dir));
}

}  // namespace sq
