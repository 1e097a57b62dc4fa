#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"

namespace sq {
namespace {

// Times this close count as reached (seconds): sums of 1/60 s steps are inexact, and a loop
// that ends a hair after the frame's time must still end in that frame.
constexpr double kEpsilon = GameTime::kTimeEpsilon;
// Loops run one by one inside an advance (each may fire sequence steps); past this many, the
// whole loops left in that advance are skipped at once so a tiny duration cannot stall a frame.
constexpr int kMaxLoopsPerAdvance = 1000;

}  // namespace

TweenCore::TweenCore(uint64_t frameMade, float duration)
    : frameMade_(frameMade),
      // Shorter than the epsilon is no duration at all: it ends on its first advance.
      duration_(duration > kEpsilon ? static_cast<double>(duration) : 0.0) {}

void TweenCore::SetTarget(SceneObject& object, Component* component) {
    hasTarget_ = true;
    object_ = &object;
    targetIsComponent_ = component != nullptr;
    component_ = component;
}

void TweenCore::AppendInterval(double seconds) {
    if (seconds > 0.0) duration_ += seconds;
}

void TweenCore::AppendCallback(Callback<> callback) {
    steps_.push_back({duration_, std::move(callback)});
}

void TweenCore::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
}

void TweenCore::SetDelay(float seconds) {
    if (!started_) delayLeft_ = seconds > 0.f ? static_cast<double>(seconds) : 0.0;
}

bool TweenCore::TargetGone() const {
    if (!hasTarget_) return false;
    const SceneObject* o = object_.get();
    if (!o || o->markedForDestroy()) return true;
    if (!targetIsComponent_) return false;
    const Component* c = component_.get();
    return !c || c->markedForDestroy();
}

bool TweenCore::Targets(const SceneObject& object) const {
    return !done_ && hasTarget_ && object_.get() == &object;
}

bool TweenCore::Forward() const {
    return loopType_ == LoopType::Restart || loopsDone_ % 2 == 0;
}

void TweenCore::Start() {
    started_ = true;
    if (track_) track_->Start();
    BeginLoop();
}

void TweenCore::BeginLoop() {
    cursor_ = Forward() ? 0 : steps_.size();
}

void TweenCore::Advance(double dt) {
    if (done_) return;
    if (!started_) {
        delayLeft_ -= dt;
        if (delayLeft_ > kEpsilon) return;
        dt = -delayLeft_;  // what is left of the step after the delay plays the tween
        Start();
    }
    loopTime_ += dt;
    for (int pass = 1;; ++pass) {
        if (duration_ > 0.0 && loopTime_ + kEpsilon < duration_) {
            ApplyAt(loopTime_);
            return;
        }
        // This loop ends inside the step. Its end value is only shown when nothing plays after
        // it in this step: a setter sees one value per frame.
        const bool forward = Forward();
        FireRemainingSteps(true);
        if (done_) return;
        ++loopsDone_;
        const bool last = loops_ > 0 && loopsDone_ >= loops_;
        const bool endlessInstant = loops_ < 0 && duration_ <= 0.0;
        if (last || endlessInstant) {
            Apply(forward ? 1.f : 0.f);
            if (done_) return;  // the setter stopped it
        }
        if (last) {
            done_ = true;
            onComplete_();
            return;
        }
        if (endlessInstant) {
            BeginLoop();
            return;  // one loop per advance
        }
        loopTime_ -= duration_;  // keeps the remainder: loop k ends at exactly k durations
        if (pass >= kMaxLoopsPerAdvance) {
            // Skip the whole loops left in this step, but never the last one.
            const int64_t whole =
                duration_ > 0.0
                    ? static_cast<int64_t>(std::floor((loopTime_ + kEpsilon) / duration_))
                    : INT64_MAX;
            const int64_t left = loops_ > 0 ? loops_ - loopsDone_ - 1 : INT64_MAX;
            const int64_t skip = std::min(whole, left);
            loopsDone_ += skip;
            loopTime_ -= static_cast<double>(skip) * duration_;
        }
        BeginLoop();
    }
}

void TweenCore::ApplyAt(double loopTime) {
    double t = std::clamp(loopTime, 0.0, duration_);
    if (t <= kEpsilon) t = 0.0;  // a loop that just began shows its first value exactly
    const bool forward = Forward();
    if (!FireSteps(forward ? t : duration_ - t)) return;
    const float p = static_cast<float>(t / duration_);
    Apply(forward ? p : 1.f - p);
}

void TweenCore::Apply(float progress) {
    if (track_) track_->Apply(EaseAt(ease_, progress));
}

bool TweenCore::FireSteps(double playhead) {
    // Each step is copied before it runs: it may append to this sequence or kill it.
    if (Forward()) {
        while (cursor_ < steps_.size() && steps_[cursor_].time <= playhead + kEpsilon) {
            const Callback<> cb = steps_[cursor_++].callback;
            cb();
            if (done_) return false;
        }
    } else {
        while (cursor_ > 0 && steps_[cursor_ - 1].time + kEpsilon >= playhead) {
            const Callback<> cb = steps_[--cursor_].callback;
            cb();
            if (done_) return false;
        }
    }
    return true;
}

void TweenCore::FireRemainingSteps(bool stopWhenKilled) {
    const bool forward = Forward();
    while (forward ? cursor_ < steps_.size() : cursor_ > 0) {
        const Callback<> cb = forward ? steps_[cursor_++].callback : steps_[--cursor_].callback;
        cb();
        if (stopWhenKilled && done_) return;
    }
}

void TweenCore::Kill(bool complete) {
    if (done_) return;
    done_ = true;
    if (!complete) return;
    if (!started_) Start();
    FireRemainingSteps(false);
    // The end of the last loop; an endless tween ends the loop it is in.
    bool forwardAtEnd = Forward();
    if (loops_ > 0) forwardAtEnd = loopType_ == LoopType::Restart || (loops_ - 1) % 2 == 0;
    Apply(forwardAtEnd ? 1.f : 0.f);
    onComplete_();
}

}  // namespace sq
