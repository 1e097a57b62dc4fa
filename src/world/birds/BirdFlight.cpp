#include "world/birds/BirdFlight.h"

#include <vector>

#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"
#include "world/birds/Bird.h"

namespace sq {
namespace {

// Straight pieces of the sampled flight curve between its neighbouring points: smooth enough at
// a bird's size and speed, and a flock of paths stays small.
constexpr int kFlightSamplesPerSegment = 10;

// Metres of sideways travel before a heading is taken from it. World positions are floats: 100 m
// from the origin they round to about 1e-5 m, so the sub-millimetre steps at the end of an eased
// flight would point the bird anywhere within tens of degrees as it settles.
constexpr float kMinHeadingTravel = 0.001f;

}  // namespace

void BirdFlight::UpdateState(Bird& bird) { RotateDirection(bird); }

float BirdFlight::Random2Value(float value) { return Random::Range(0, 2) == 0 ? value : -value; }

Vec3 BirdFlight::CalculateControlPoint(Vec3 start, Vec3 end, const Bird& bird) const {
    const float range = static_cast<float>(bird.pathRandomRange);
    // Two separate statements: the x sign is drawn before the z sign.
    const float dx = Random2Value(range);
    const float dz = Random2Value(range);
    return ControlBase(start, end) + Vec3(dx, 0.f, dz);
}

Tween BirdFlight::Fly(Bird& bird, float duration, Ease ease) {
    SceneObject& o = bird.gameObject();
    // Without completing: an interrupted descent must not land the bird (and start it eating).
    Tweens::Kill(o, false);
    const Vec3 p = o.transform().localPosition();
    const Vec3 target = bird.GetPosTarget();
    const Vec3 c = CalculateControlPoint(p, target, bird);
    startPoint = p;
    // Measured from where this flight starts: the end of an earlier flight would turn the bird
    // towards nowhere in particular at take-off, until it had travelled far enough to correct it.
    posTemp = o.transform().position();
    PathOptions options;
    options.samplesPerSegment = kFlightSamplesPerSegment;
    options.lookAlongPath = false;  // the bird turns itself, horizontally only
    return Tweens::LocalPath(o, std::vector<Vec3>{startPoint, c, target}, duration, options).SetEase(ease);
}

void BirdFlight::RotateDirection(Bird& bird) {
    Transform& t = bird.transform();
    const Vec3 here = t.position();
    // Height changes never pitch the bird, and a move with nothing sideways has no heading.
    const Vec3 flat(here.x - posTemp.x, 0.f, here.z - posTemp.z);
    const float length = Magnitude(flat);
    // Too little sideways travel to trust: the heading stays and the travel adds up from posTemp.
    if (!(length >= kMinHeadingTravel)) return;
    t.SetRotation(LookRotation(flat / length, kVecUp));
    posTemp = here;
}

}  // namespace sq
