#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Guard.h"
#include "platform/core/Scene.h"

namespace sq {
namespace {
const AssetRoot*& Root() {
    static const AssetRoot* root = nullptr;
    return root;
}
}  // namespace

void AnimationSystem::SetAssetRoot(const AssetRoot* root) { Root() = root; }

const AssetRoot* AnimationSystem::assetRoot() { return Root(); }

void AnimationSystem::Add(Animator& animator) {
    for (const Ref<Animator>& a : animators_) {
        if (a.get() == &animator) return;
    }
    animators_.emplace_back(&animator);
}

void AnimationSystem::OnAnimation(Scene& scene) {
    const float step = scene.time().deltaTime();
    if (!(step > 0.f)) return;
    // Destroyed animators drop out here, at a fixed point, never while the list is walked.
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                    [](const Ref<Animator>& a) { return a.missing(); }),
                     animators_.end());
    // Indexed with the count fixed up front: a clip event may add animators (a clone) meanwhile.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->isShown() || a->gameObject().isTemplate()) continue;
        Guarded(a, "animation", [a, step] { a->Advance(step); });
    }
}

}  // namespace sq
