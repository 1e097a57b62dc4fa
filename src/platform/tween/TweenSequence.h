#pragma once
#include "platform/tween/Tween.h"

namespace sq {

/// Handle to a sequence of callbacks at set times (Tweens::Sequence). Its length is the sum of
/// its intervals; loops, delay, time mode and completion work as for any tween (a yoyo loop
/// runs the steps again in reverse order on its way back).
class TweenSequence : public Tween {
public:
    TweenSequence() = default;
    using Tween::Tween;

    /// Adds a pause at the end.
    TweenSequence& AppendInterval(float seconds);
    /// Adds a callback at the current end; callbacks at one time run in the order added.
    TweenSequence& AppendCallback(Callback<> callback);
};

}  // namespace sq
