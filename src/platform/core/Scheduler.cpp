/*
 * Keeps a list of named operation calls and fires the due ones in Run, timed by the scene's game
 * clock. Schedule appends entries, while the cancel methods only flag them; Run erases flagged
 * entries at its end, so indices stay valid while callbacks run.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace sq {

bool Scheduler::Schedule(Component& owner, std::string_view op, float delay, float period, bool repeat) {
    const Operation* found = owner.type().FindOperation(op);
    if (!found) {
        Log::Error("{}: no operation named '{}' to schedule; register it in the type's Describe",
                   owner.DebugName(), op);
        return false;
    }
    const GameTime& t = scene_.time();
    Call c;
    c.owner = &owner;
    c.ownerLife = owner.LifeToken();
    c.name = std::string(op);
    c.op = found;
    c.next = t.time() + static_cast<double>(delay);
    c.period = static_cast<double>(period);
    c.repeat = repeat;
    // Run skips entries set in the current frame, so even a zero delay waits: a call set in frame
    // 10 fires in frame 11 at the earliest.
    c.frameSet = t.frameCount();
    calls_.push_back(std::move(c));
    return true;
}

void Scheduler::Cancel(const Component& owner, std::string_view op) {
    for (Call& c : calls_) {
        if (c.owner == &owner && c.name == op) c.cancelled = true;
    }
}

void Scheduler::CancelAll(const Component& owner) {
    for (Call& c : calls_) {
        if (c.owner == &owner) c.cancelled = true;
    }
}

bool Scheduler::IsScheduled(const Component& owner, std::string_view op) const {
    for (const Call& c : calls_) {
        // The life token guards against a new component that reuses a dead owner's address.
        if (!c.cancelled && c.owner == &owner && c.name == op && !c.ownerLife.expired()) return true;
    }
    return false;
}

size_t Scheduler::Count() const {
    size_t n = 0;
    for (const Call& c : calls_) n += c.cancelled ? 0 : 1;
    return n;
}

void Scheduler::Run() {
    const GameTime& t = scene_.time();
    const uint64_t frame = t.frameCount();
    // Entries that callbacks append lie past n and wait for the next Run.
    const size_t n = calls_.size();
    running_ = true;
    for (size_t i = 0; i < n; ++i) {
        // Index access throughout: calls scheduled by a callback may grow the vector.
        if (calls_[i].cancelled) continue;
        // The token is tested first because the owner pointer may dangle once it has expired.
        if (calls_[i].ownerLife.expired() || calls_[i].owner->markedForDestroy()) {
            calls_[i].cancelled = true;
            continue;
        }
        if (calls_[i].frameSet >= frame) continue;
        if (t.time() + GameTime::kTimeEpsilon < calls_[i].next) continue;
        Component* owner = calls_[i].owner;
        const Operation* op = calls_[i].op;
        if (calls_[i].repeat) {
            // Due at 1.0 with period 0.5 but run at 1.2, the next time is 1.5, not 1.7.
            calls_[i].next += calls_[i].period;  // keeps the remainder: no drift
            calls_[i].frameSet = frame;          // at most once per frame
        } else {
            // Flagged before the call, so the operation can schedule itself again and IsScheduled
            // no longer counts this entry.
            calls_[i].cancelled = true;
        }
        Guarded(owner, op->name.c_str(), [&] { op->call(*owner, OpArg{}); });
    }
    running_ = false;
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
                 calls_.end());
}

}  // namespace sq
