#pragma once
#include <utility>
#include <vector>

#include "platform/core/Singleton.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

class Camera;
class ParticleBurst;

/// The quest-completion burst: two particle effects of a pool, shuffled each time, fired from the
/// bottom-left and bottom-right corners of the effect camera's view. A pool of fewer than two
/// plays what it has.
class EffectComple : public Singleton<EffectComple> {
public:
    static constexpr const char* kTypeName = "EffectComple";
    static void Describe(TypeBuilder<EffectComple>& t);

    /// The pool of effects; the completion needs two.
    std::vector<Ref<ParticleBurst>> particleSystems;

    /// Shuffles the pool and plays its first two effects, one at each corner.
    void RandomPosEffectAndShowEffect();

    /// In-place Fisher-Yates shuffle: every order equally likely; 0 or 1 items stay as they are.
    template <class T>
    static void FisherYatesShuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = Random::Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(n)], list[static_cast<size_t>(k)]);
        }
    }

    SceneObject* posEffect1() const { return transformsPosEffect1.get(); }
    SceneObject* posEffect2() const { return transformsPosEffect2.get(); }

    /// Places both launch points (once).
    void OnFirstFrame() override;

private:
    void GetRightDownWorldPoint();
    Vec3 GetLeftDownOPosOnScreen() const;
    Vec3 GetRightDownPosOnScreen() const;
    void SetRandomPosForEffect1(SceneObject& pos1);
    void SetRandomPosForEffect2(SceneObject& pos2);
    /// Puts an effect at a launch point, aimed by the point's Euler z, and plays it.
    static void PlayAt(ParticleBurst& effect, const SceneObject& point);

    Ref<Camera> _cameraEffect;
    Ref<SceneObject> transformsPosEffect1;
    Ref<SceneObject> transformsPosEffect2;
};

}  // namespace sq
