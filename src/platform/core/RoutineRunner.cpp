/*
 * Drives coroutines in two phases per frame, one for next-frame and timed waits and one for
 * end-of-frame waits. Start and both phases go through Step, which resumes a routine up to its
 * next co_await and records the wait it asked for. Finish destroys the coroutine frame but only
 * marks the entry; Compact removes marked entries once no routine is being resumed.
 */
#include "platform/core/RoutineRunner.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace sq {

bool RoutineHandle::Running() const {
    auto e = entry_.lock();
    return e && !e->finished && !e->stopRequested;
}

void RoutineHandle::Stop() const {
    if (auto e = entry_.lock()) e->runner->Stop(*e);
}

RoutineRunner::~RoutineRunner() { Clear(); }

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    // After Release the Routine no longer frees the frame, so each path from here must store or
    // destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner.markedForDestroy() || !owner.gameObject().activeInHierarchy()) {
        Log::Warning("{}: a routine can't start while its object is inactive", owner.DebugName());
        h.destroy();
        return {};
    }
    auto e = std::make_shared<RoutineEntry>();
    e->runner = this;
    e->frame = h;
    e->owner = &owner;
    e->ownerLife = owner.LifeToken();
    entries_.push_back(e);
    // Counted before the first step, because a routine that ends in that step is uncounted again
    // by Finish.
    ++owner.routineCount_;
    Step(*e, false);
    return RoutineHandle(e);
}

void RoutineRunner::Step(RoutineEntry& e, bool inEndPhase) {
    auto& promise = e.frame.promise();
    // Cleared so that a wait left from the previous step can't pass for a new one when the routine
    // ends or throws.
    promise.wait = WaitKind::None;
    e.running = true;
    ++resuming_;
    Guarded(e.owner, "routine", [&] {
        e.frame.resume();
        // The promise stored the exception when it left the coroutine body; rethrowing it here
        // lets Guarded log it under the owner's name.
        if (promise.error) {
            std::exception_ptr err = promise.error;
            promise.error = nullptr;
            std::rethrow_exception(err);
        }
    });
    --resuming_;
    e.running = false;
    if (e.stopRequested || e.frame.done() || promise.wait == WaitKind::None) {
        Finish(e);
        return;
    }
    const GameTime& t = scene_.time();
    e.wait = promise.wait;
    // Timed phases skip waits begun in the current frame, so even a zero-second wait begun in
    // frame 10 resumes in frame 11 at the earliest.
    e.waitFrame = t.frameCount();
    e.waitInEndPhase = inEndPhase;
    // A 0.5 second wait begun at game time 2.0 is due at 2.5.
    if (e.wait == WaitKind::GameSeconds) e.until = t.time() + promise.seconds;
    if (e.wait == WaitKind::RealSeconds) e.until = t.realtime() + promise.seconds;
}

void RoutineRunner::Finish(RoutineEntry& e) {
    if (e.finished) return;
    // Set before the frame is destroyed, so a Stop called from a destructor of the routine's
    // locals returns early instead of destroying the frame twice.
    e.finished = true;
    if (e.frame) {
        e.frame.destroy();
        e.frame = nullptr;
    }
    if (!e.ownerLife.expired()) --e.owner->routineCount_;
    needsCompact_ = true;
}

void RoutineRunner::Stop(RoutineEntry& e) {
    if (e.finished) return;
    // A coroutine may be destroyed only while suspended, so a running one is just flagged and Step
    // finishes it after resume returns.
    if (e.running) {
        // A routine stopping itself: its frame is destroyed once it suspends.
        e.stopRequested = true;
        return;
    }
    Finish(e);
}

void RoutineRunner::StopAll(Component& owner) {
    if (owner.routineCount_ <= 0) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.owner == &owner && !e.finished) Stop(e);
    }
}

void RoutineRunner::ResumeTimed() {
    const GameTime& t = scene_.time();
    const uint64_t frame = t.frameCount();
    const size_t n = entries_.size();  // routines started now first advance next frame
    for (size_t i = 0; i < n; ++i) {
        // The copy keeps the entry reachable while the routine runs: starting another routine
        // appends to entries_ and may move its slots.
        std::shared_ptr<RoutineEntry> keep = entries_[i];
        RoutineEntry& e = *keep;
        if (e.finished) continue;
        // The life token is tested first, since the owner pointer may be read only while the owner
        // exists.
        if (e.ownerLife.expired() || e.owner->markedForDestroy()) {
            Finish(e);
            continue;
        }
        if (e.waitFrame >= frame) continue;
        bool due = false;
        switch (e.wait) {
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::GameSeconds: due = t.time() + GameTime::kTimeEpsilon >= e.until; break;
            case WaitKind::RealSeconds: due = t.realtime() + GameTime::kTimeEpsilon >= e.until; break;
            default: break;
        }
        if (due) Step(e, false);
    }
    Compact();
}

void RoutineRunner::ResumeEndOfFrame() {
    const uint64_t frame = scene_.time().frameCount();
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineEntry> keep = entries_[i];
        RoutineEntry& e = *keep;
        if (e.finished || e.wait != WaitKind::EndOfFrame) continue;
        if (e.ownerLife.expired() || e.owner->markedForDestroy()) {
            Finish(e);
            continue;
        }
        if (e.waitFrame == frame && e.waitInEndPhase) continue;  // began in this very phase
        Step(e, true);
    }
    Compact();
}

void RoutineRunner::Compact() {
    // Erasing during a resume would shift entries under a loop further up the stack; needsCompact_
    // stays set for a later call.
    if (!needsCompact_ || resuming_ > 0) return;
    needsCompact_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::shared_ptr<RoutineEntry>& e) { return e->finished; }),
                   entries_.end());
}

void RoutineRunner::Clear() {
    for (auto& e : entries_) {
        e->finished = true;
        if (e->frame) {
            e->frame.destroy();
            e->frame = nullptr;
        }
    }
    entries_.clear();
}

}  // namespace sq
