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

// How many places ahead of the one advancing the phase fetches an Animator's members, its buffers
// and the transforms it writes: each must be in the cache before the next step needs it.
constexpr size_t kAheadMembers = 12;
constexpr size_t kAheadBuffers = 8;
constexpr size_t kAheadNodes = 4;
}  // namespace

void AnimationSystem::SetAssetRoot(const AssetRoot* root) { Root() = root; }

const AssetRoot* AnimationSystem::assetRoot() { return Root(); }

void AnimationSystem::Add(Animator& animator) {
    if (animator.order_ == 0) animator.order_ = nextOrder_++;
}

size_t AnimationSystem::Find(uint64_t order) const {
    return static_cast<size_t>(
        std::lower_bound(shown_.begin(), shown_.end(), order,
                         [](const Entry& e, uint64_t o) { return e.order < o; }) -
        shown_.begin());
}

void AnimationSystem::Show(Animator& animator) {
    Add(animator);
    const size_t i = Find(animator.order_);
    if (i < shown_.size() && shown_[i].animator == &animator) return;
    shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(i), Entry{animator.order_, &animator});
    ++changes_;
}

void AnimationSystem::Hide(Animator& animator) {
    const size_t i = Find(animator.order_);
    if (i >= shown_.size() || shown_[i].animator != &animator) return;
    shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(i));
    ++changes_;
}

void AnimationSystem::OnAnimation(Scene& scene) {
    const float step = scene.time().deltaTime();
    if (!(step > 0.f)) return;
    // Animators made from here on (a clone in a clip event) wait for the next frame; one shown
    // again by an event still advances now if its turn has not passed.
    const uint64_t madeBefore = nextOrder_;
    uint64_t last = 0;  // creation order of the last one advanced
    size_t i = 0;
    uint64_t seen = changes_;
    for (;;) {
        if (seen != changes_) {
            // A clip event showed or hid Animators: find the place again after the last one.
            i = Find(last + 1);
            seen = changes_;
        }
        if (i >= shown_.size() || shown_[i].order >= madeBefore) break;
        // The ones a few places ahead are fetched meanwhile, in three steps (see Animator).
        if (i + kAheadMembers < shown_.size()) shown_[i + kAheadMembers].animator->PrefetchMembers();
        if (i + kAheadBuffers < shown_.size()) shown_[i + kAheadBuffers].animator->PrefetchBuffers();
        if (i + kAheadNodes < shown_.size()) shown_[i + kAheadNodes].animator->PrefetchNodes();
        Animator* a = shown_[i].animator;
        last = shown_[i].order;
        ++i;
        // Marked for destroy: listed until its hidden step at the flush, but it takes no calls.
        if (!a->isShown()) continue;
        Guarded(a, "animation", [a, step] { a->Advance(step); });
    }
}

}  // namespace sq
