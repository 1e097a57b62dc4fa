#include "world/walkers/NpcMove.h"

#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "world/walkers/NPCMovePath.h"

namespace sq {

void NpcMove::Describe(TypeBuilder<NpcMove>& t) {
    t.Field("_npcMovePath", &NpcMove::_npcMovePath)
        .Field("_minimumDistance", &NpcMove::_minimumDistance)
        .Field("_moveSpeed", &NpcMove::_moveSpeed)
        .Field("_loopMove", &NpcMove::_loopMove)
        .Field("_movingForward", &NpcMove::_movingForward)
        .Field("_tranformCache", &NpcMove::_tranformCache)
        .Field("_posTarget", &NpcMove::_posTarget);
}

void NpcMove::OnCreate() {
    _tranformCache = &gameObject();
}

void NpcMove::OnFirstFrame() {
    NPCMovePath* path = _npcMovePath.get();
    if (!path) return;
    path->SettingWaypoint(_loopMove, _movingForward);
    ChangeTargetPos();
}

void NpcMove::OnUpdate() {
    SceneObject* target = _posTarget.get();
    if (!target) {
        // No waypoint yet (an empty route) or the one walked to is gone: ask again, stand still.
        if (!_npcMovePath.missing()) ChangeTargetPos();
        return;
    }
    SceneObject& self = *_tranformCache;
    const float s = SqrMagnitude(self.transform().position() - target->transform().position());
    if (s > kReachedSqrDistance) {
        NpcTargetPoint(self, target, _moveSpeed);
    } else {
        ChangeTargetPos();
    }
}

void NpcMove::ChangeTargetPos() {
    _posTarget = _npcMovePath->GetPostTargetNPC();
}

void NpcMove::NpcTargetPoint(SceneObject& npcPos, SceneObject* targetPointInput, float moveSpeed) {
    if (!targetPointInput) return;
    Transform& t = npcPos.transform();
    // Normalised before the height is dropped: a waypoint above or below slows the walker down.
    const Vec3 dir = Normalize(targetPointInput->transform().position() - t.position());
    const Vec3 flat(dir.x, 0.f, dir.z);
    t.Translate(flat * moveSpeed * scene().time().deltaTime());
    RotateTowards(npcPos, flat);
}

void NpcMove::RotateTowards(SceneObject& npcPos, Vec3 direction) {
    Transform& t = npcPos.transform();
    const float fraction = Clamp(scene().time().deltaTime() * kTurnRate, 0.f, 1.f);
    // Facing no horizontal direction (a waypoint straight above) keeps the walker as it stands.
    const Quat current = t.rotation();
    t.SetRotation(Slerp(current, FaceDirection(current, direction), fraction));
}

}  // namespace sq
