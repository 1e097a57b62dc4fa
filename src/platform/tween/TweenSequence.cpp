/*
 * Passes a sequence's intervals and callbacks to its core; call order matters, since a callback
 * lands at the length summed so far.
 */
#include "platform/tween/TweenSequence.h"

#include "platform/tween/TweenCore.h"

namespace sq {

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (auto c = core_.lock()) c->AppendInterval(static_cast<double>(seconds));
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(Callback<> callback) {
    if (auto c = core_.lock()) c->AppendCallback(std::move(callback));
    return *this;
}

}  // namespace sq
