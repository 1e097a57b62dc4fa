#include "camera/EffectComple.h"

#include "platform/core/FieldJson.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"

namespace sq {
namespace {

// The bursts fly along their forward axis: pitched up from the corner's own aim by a quarter turn
// and yawed a quarter turn to the left, so a corner with Euler z = 0 fires straight up.
constexpr float kAimPitchOffsetDegrees = -90.f;
constexpr float kAimYawDegrees = -90.f;

}  // namespace

void EffectComple::Describe(TypeBuilder<EffectComple>& t) {
    t.Field("_cameraEffect", &EffectComple::_cameraEffect)
        .Field("transformsPosEffect1", &EffectComple::transformsPosEffect1)
        .Field("transformsPosEffect2", &EffectComple::transformsPosEffect2)
        .Field("particleSystems", &EffectComple::particleSystems)
        .Operation("RandomPosEffectAndShowEffect", &EffectComple::RandomPosEffectAndShowEffect);
}

void EffectComple::OnFirstFrame() { GetRightDownWorldPoint(); }

void EffectComple::GetRightDownWorldPoint() {
    SetRandomPosForEffect1(*transformsPosEffect1);
    SetRandomPosForEffect2(*transformsPosEffect2);
}

Vec3 EffectComple::GetLeftDownOPosOnScreen() const { return _cameraEffect->ViewportToWorldPoint(Vec3(0.f, 0.f, 0.f)); }

Vec3 EffectComple::GetRightDownPosOnScreen() const { return _cameraEffect->ViewportToWorldPoint(Vec3(1.f, 0.f, 0.f)); }

void EffectComple::SetRandomPosForEffect1(SceneObject& pos1) {
    Transform& t = pos1.transform();
    t.SetPosition(GetLeftDownOPosOnScreen());
    const Vec3 local = t.localPosition();
    t.SetLocalPosition(Vec3(local.x, local.y, 0.f));
}

void EffectComple::SetRandomPosForEffect2(SceneObject& pos2) {
    Transform& t = pos2.transform();
    t.SetPosition(GetRightDownPosOnScreen());
    const Vec3 local = t.localPosition();
    t.SetLocalPosition(Vec3(local.x, local.y, 0.f));
}

void EffectComple::PlayAt(ParticleBurst& effect, const SceneObject& point) {
    Transform& t = effect.transform();
    t.SetPosition(point.transform().position());
    t.SetEulerAngles(Vec3(point.transform().eulerAngles().z + kAimPitchOffsetDegrees, kAimYawDegrees, 0.f));
    effect.Play();
}

void EffectComple::RandomPosEffectAndShowEffect() {
    FisherYatesShuffle(particleSystems);
    // Fewer than two effects (or gone ones) play what there is, corner 1 first.
    const Ref<SceneObject>* corners[] = {&transformsPosEffect1, &transformsPosEffect2};
    size_t corner = 0;
    for (const Ref<ParticleBurst>& ref : particleSystems) {
        if (corner == 2) break;
        ParticleBurst* effect = ref.get();
        if (!effect) continue;
        PlayAt(*effect, **corners[corner++]);
    }
}

}  // namespace sq
