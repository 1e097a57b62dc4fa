#pragma once
#include <memory>

#include "platform/core/Callback.h"
#include "platform/tween/Ease.h"

namespace sq {

class TweenCore;

/// How a tween repeats: from the start again, or back and forth (every second loop plays
/// backwards, so two loops end where they began).
enum class LoopType { Restart, Yoyo };

/// Handle to a running tween (made by the Tweens functions). Fluent setters; every call on a
/// tween that has ended (or on an empty handle) does nothing.
class Tween {
public:
    /// An empty handle.
    Tween() = default;
    /// A handle to a tween the TweenSystem keeps (the Tweens functions make these).
    explicit Tween(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}

    /// The ease curve (Ease::Default unless set).
    Tween& SetEase(Ease ease);
    /// Plays `loops` times in all (-1 or any negative count: forever; 0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds to wait before starting (ignored once started); start values are read at the start.
    Tween& SetDelay(float seconds);
    /// True: advances on real time, unaffected by the time scale. False (default): game time.
    Tween& SetUpdate(bool independentOfTimeScale);
    /// Called once when the last loop ends (or on Kill(true)); skipped when its receiver is gone.
    Tween& OnComplete(Callback<> callback);
    /// Stops at once; `complete` first jumps to the end values (of the last loop; an endless tween
    /// ends the loop it is in) and runs the completion callback.
    void Kill(bool complete = false);
    /// True while playing or waiting for its delay.
    bool IsActive() const;

protected:
    std::weak_ptr<TweenCore> core_;
};

}  // namespace sq
