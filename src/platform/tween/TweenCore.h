#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTrack.h"

namespace sq {

class Component;
class SceneObject;

/// One tween as the TweenSystem keeps it: its timing, its target (weakly held), the track that
/// moves the target, and for sequences the callbacks at their times. Reached through Tween handles.
class TweenCore {
public:
    /// A callback of a sequence at a time of its loop.
    struct Step {
        double time = 0.0;
        Callback<> callback;
    };

    /// A tween made in frame `frameMade` that lasts `duration` seconds per loop.
    TweenCore(uint64_t frameMade, float duration);

    // --- Set up by the Tweens functions ---
    /// The object it moves, or the component on it; the tween drops itself when that goes.
    void SetTarget(SceneObject& object, Component* component = nullptr);
    /// What the tween moves (see TweenTrack).
    void SetTrack(std::unique_ptr<TweenTrack> track) { track_ = std::move(track); }
    /// What moves the target, or null.
    const TweenTrack* track() const { return track_.get(); }
    /// Lengthens a sequence by a pause.
    void AppendInterval(double seconds);
    /// Adds a step at a sequence's current end.
    void AppendCallback(Callback<> callback);

    // --- Settings (see Tween for their meaning) ---
    void SetEase(Ease ease) { ease_ = ease; }
    void SetLoops(int loops, LoopType type);
    void SetDelay(float seconds);
    void SetIndependent(bool independent) { independent_ = independent; }
    void SetOnComplete(Callback<> callback) { onComplete_ = std::move(callback); }
    bool independent() const { return independent_; }

    // --- Running ---
    /// Ended: completed, killed or dropped.
    bool done() const { return done_; }
    uint64_t frameMade() const { return frameMade_; }
    /// Its target was given and is destroyed or marked for destroy.
    bool TargetGone() const;
    /// Still running on this object (or a component of it).
    bool Targets(const SceneObject& object) const;
    /// Advances by `dt` seconds: delay first, then loops, each keeping the time left over.
    void Advance(double dt);
    /// Stops; `complete` jumps to the end values first (running the steps not yet run in this
    /// loop) and then runs the completion callback.
    void Kill(bool complete);
    /// Stops silently (its target is gone).
    void Drop() { done_ = true; }

private:
    void Start();
    void BeginLoop();
    bool Forward() const;
    bool FireSteps(double playhead);
    void FireRemainingSteps(bool stopWhenKilled);
    void ApplyAt(double loopTime);
    void Apply(float progress);

    // What every advance reads comes first, in as few cache lines as it fits: a flock advances a
    // thousand tweens a frame, and each line is a fetch from memory.
    bool done_ = false;
    bool started_ = false;
    bool hasTarget_ = false;
    bool targetIsComponent_ = false;
    bool independent_ = false;
    Ease ease_ = Ease::Default;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    uint64_t frameMade_;
    double duration_;
    double loopTime_ = 0.0;  // may dip just below 0: the exact carry of a loop that ended early
    int64_t loopsDone_ = 0;
    size_t cursor_ = 0;  // steps before it (forward) or from it on (backward) ran this loop
    std::unique_ptr<TweenTrack> track_;
    Ref<SceneObject> object_;
    std::vector<Step> steps_;

    double delayLeft_ = 0.0;
    Ref<Component> component_;
    Callback<> onComplete_;
};

}  // namespace sq
