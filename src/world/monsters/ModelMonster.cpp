#include "world/monsters/ModelMonster.h"

#include "platform/anim/Animator.h"
#include "platform/core/FieldJson.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerManager.h"

namespace sq {

void ModelMonster::Describe(TypeBuilder<ModelMonster>& t) {
    t.Field("_animator", &ModelMonster::_animator)
        .Field("stringAnimtionTriggerSwim", &ModelMonster::stringAnimtionTriggerSwim)
        .Operation("TargetCameraModel", &ModelMonster::TargetCameraModel);
}

void ModelMonster::OnCreate() {
    _animator->SetBool(stringAnimtionTriggerSwim, true);
}

void ModelMonster::TargetCameraModel(bool isTarget) {
    if (isTarget) {
        CameraTargetMonster();
    } else {
        CameraNotTargetMonster();
    }
}

void ModelMonster::CameraTargetMonster() {
    Tweens::Kill(gameObject(), false);
    _animator->SetBool(stringAnimtionTriggerSwim, false);
    if (PlayerManager* player = PlayerManager::Instance())
        RotateTargetPlayer(player->transform().position());
}

void ModelMonster::CameraNotTargetMonster() {
    // A turn still running stops where it is; the model is not turned back.
    Tweens::Kill(gameObject(), false);
    _animator->SetBool(stringAnimtionTriggerSwim, true);
}

void ModelMonster::RotateTargetPlayer(Vec3 playerPos) {
    const Vec3 self = transform().position();
    const Vec3 flat(playerPos.x - self.x, 0.f, playerPos.z - self.z);
    // The player straight above or below gives no heading: keep the one it has.
    if (Normalize(flat) == Vec3(0.f)) return;
    Tweens::RotateWorld(gameObject(), LookRotation(flat, kVecUp), kTurnSeconds);
}

}  // namespace sq
