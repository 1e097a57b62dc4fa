/*
 * Keeps a scene's tweens alive through shared pointers and advances them once per tween phase.
 * Stopping a tween only marks it done; the sweep at the end of OnTweens is the one place here that
 * erases entries, so indices stay valid while callbacks add or kill tweens.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/tween/TweenCore.h"

namespace sq {

void TweenSystem::OnTweens(Scene& scene) {
    const GameTime& t = scene.time();
    const uint64_t frame = t.frameCount();
    const double gameStep = static_cast<double>(t.deltaTime());
    const double realStep = static_cast<double>(t.unscaledDeltaTime());
    // Only the tweens there when the phase began; index access, as callbacks may add more.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        const std::shared_ptr<TweenCore> tween = tweens_[i];  // kept alive through its callbacks
        if (tween->done()) continue;
        if (tween->TargetGone()) {
            // Ends it without applying an end value or running its completion callback.
            tween->Drop();
            continue;
        }
        if (tween->frameMade() >= frame) continue;
        tween->Advance(tween->independent() ? realStep : gameStep);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const std::shared_ptr<TweenCore>& c) { return c->done(); }),
                  tweens_.end());
}

std::shared_ptr<TweenCore> TweenSystem::Add(float duration) {
    auto core = std::make_shared<TweenCore>(scene_.time().frameCount(), duration);
    tweens_.push_back(core);
    return core;
}

int TweenSystem::Kill(const SceneObject& target, bool complete) {
    // Collect first: completion callbacks may start or stop tweens.
    std::vector<std::shared_ptr<TweenCore>> hit;
    for (const auto& c : tweens_) {
        if (c->Targets(target)) hit.push_back(c);
    }
    int stopped = 0;
    for (const auto& c : hit) {
        if (c->done()) continue;  // a callback of an earlier one stopped it
        c->Kill(complete);
        ++stopped;
    }
    return stopped;
}

void TweenSystem::KillAll(bool complete) {
    // Works on a copy because completion callbacks may add tweens, which could reallocate the list
    // mid-loop. Tweens added that way are not stopped, and entries already done ignore the call.
    const std::vector<std::shared_ptr<TweenCore>> all = tweens_;
    for (const auto& c : all) c->Kill(complete);
}

bool TweenSystem::IsTweening(const SceneObject& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&target](const std::shared_ptr<TweenCore>& c) {
                           // Targets() compares only the object, so a tween whose component was
                           // destroyed while its object lives still matches until the next phase
                           // drops it; TargetGone() rules it out.
                           return c->Targets(target) && !c->TargetGone();
                       });
}

size_t TweenSystem::Count() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [](const std::shared_ptr<TweenCore>& c) { return !c->done(); }));
}

}  // namespace sq
