#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/Prefetch.h"
#include "platform/tween/TweenCore.h"

namespace sq {
namespace {

// The phase asks the memory for what the tweens some places ahead will read: each advance reads
// its tween, its track, its target and what the track moves along from all over the heap, and a
// flock's thousand of them do not fit the cache. Each step of the chain is asked for once the
// one before it has come in: the tween and its target first, then its track, then the track's
// own data.
constexpr size_t kPrefetchTweenAhead = 6;
constexpr size_t kPrefetchTrackAhead = 4;
constexpr size_t kPrefetchTrackDataAhead = 2;

}  // namespace

void TweenSystem::OnTweens(Scene& scene) {
    const GameTime& t = scene.time();
    const uint64_t frame = t.frameCount();
    const double gameStep = static_cast<double>(t.deltaTime());
    const double realStep = static_cast<double>(t.unscaledDeltaTime());
    // Only the tweens there when the phase began; index access, as callbacks may add more. No
    // tween leaves the list before the phase ends, so each stays alive through its callbacks.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kPrefetchTweenAhead < n) {
            const Entry& ahead = tweens_[i + kPrefetchTweenAhead];
            Prefetch(ahead.core.get());
            Prefetch(reinterpret_cast<const char*>(ahead.core.get()) + kCacheLine);
            if (ahead.targetPose) Prefetch(ahead.targetPose);
        }
        if (i + kPrefetchTrackAhead < n) Prefetch(tweens_[i + kPrefetchTrackAhead].core->track());
        if (i + kPrefetchTrackDataAhead < n) {
            if (const TweenTrack* track = tweens_[i + kPrefetchTrackDataAhead].core->track()) track->Prefetch();
        }
        TweenCore* tween = tweens_[i].core.get();
        if (tween->done()) continue;
        if (tween->TargetGone()) {
            tween->Drop();
            continue;
        }
        if (tween->frameMade() >= frame) continue;
        tween->Advance(tween->independent() ? realStep : gameStep);
    }
    // Ended tweens leave the list and the index; the others keep their order.
    size_t kept = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].core->done()) {
            Unindex(tweens_[i]);
            continue;
        }
        if (kept != i) tweens_[kept] = std::move(tweens_[i]);
        ++kept;
    }
    tweens_.resize(kept);
}

std::shared_ptr<TweenCore> TweenSystem::Add(float duration) {
    auto core = std::make_shared<TweenCore>(scene_.time().frameCount(), duration);
    tweens_.push_back(Entry{core, nullptr});
    return core;
}

std::shared_ptr<TweenCore> TweenSystem::Add(float duration, SceneObject& object, Component* component) {
    auto core = std::make_shared<TweenCore>(scene_.time().frameCount(), duration);
    core->SetTarget(object, component);
    tweens_.push_back(Entry{core, &object, &object.transform()});
    byTarget_[&object].push_back(core.get());
    return core;
}

void TweenSystem::Unindex(const Entry& e) {
    if (!e.target) return;
    auto it = byTarget_.find(e.target);
    if (it == byTarget_.end()) return;
    std::vector<TweenCore*>& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), e.core.get()), list.end());
    if (list.empty()) byTarget_.erase(it);
}

const std::vector<TweenCore*>* TweenSystem::TweensOn(const SceneObject& target) const {
    auto it = byTarget_.find(&target);
    return it == byTarget_.end() ? nullptr : &it->second;
}

int TweenSystem::Kill(const SceneObject& target, bool complete) {
    const std::vector<TweenCore*>* on = TweensOn(target);
    if (!on) return 0;
    // Collect first: completion callbacks may start or stop tweens (and so change the index).
    std::vector<TweenCore*> hit;
    for (TweenCore* c : *on) {
        if (c->Targets(target)) hit.push_back(c);
    }
    int stopped = 0;
    for (TweenCore* c : hit) {
        if (c->done()) continue;  // a callback of an earlier one stopped it
        c->Kill(complete);
        ++stopped;
    }
    return stopped;
}

void TweenSystem::KillAll(bool complete) {
    const std::vector<Entry> all = tweens_;
    for (const Entry& e : all) e.core->Kill(complete);
}

bool TweenSystem::IsTweening(const SceneObject& target) const {
    const std::vector<TweenCore*>* on = TweensOn(target);
    return on && std::any_of(on->begin(), on->end(), [&target](const TweenCore* c) {
               return c->Targets(target) && !c->TargetGone();
           });
}

size_t TweenSystem::Count() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Entry& e) { return !e.core->done(); }));
}

}  // namespace sq
