/*
 * Forwards each call on a handle to the tween core it weakly refers to, holding a lock on the core
 * for the length of the call. When the core is gone the lock is null, and the setters still return
 * the handle so a chain keeps working.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenCore.h"

namespace sq {

Tween& Tween::SetEase(Ease ease) {
    if (auto c = core_.lock()) c->SetEase(ease);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = core_.lock()) c->SetLoops(loops, type);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto c = core_.lock()) c->SetDelay(seconds);
    return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
    if (auto c = core_.lock()) c->SetIndependent(independentOfTimeScale);
    return *this;
}

Tween& Tween::OnComplete(Callback<> callback) {
    if (auto c = core_.lock()) c->SetOnComplete(std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    // Held while it runs: the completion callback may drop the system's last reference.
    if (auto c = core_.lock()) c->Kill(complete);
}

bool Tween::IsActive() const {
    // A killed tween stays in the system's list until the next tween phase sweeps it, so a core
    // that still exists may already be done.
    auto c = core_.lock();
    return c && !c->done();
}

}  // namespace sq
