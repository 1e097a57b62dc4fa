#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace sq {

class Component;
class Scene;

/// A started routine as the runner keeps it.
class RoutineRunner;

struct RoutineEntry {
    RoutineRunner* runner = nullptr;
    Routine::Handle frame = nullptr;
    Component* owner = nullptr;
    std::weak_ptr<const void> ownerLife;
    WaitKind wait = WaitKind::None;
    double until = 0.0;          // game or real seconds, for timed waits
    uint64_t waitFrame = 0;      // frame in which the wait began
    bool waitInEndPhase = false; // the wait began during the end-of-frame phase
    bool running = false;        // inside resume right now
    bool finished = false;
    bool stopRequested = false;
};

/// Resumes routines at their phases of the frame and stops them on request.
class RoutineRunner {
public:
    explicit RoutineRunner(Scene& scene) : scene_(scene) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    /// Starts a routine owned by a component; runs its first step now.
    RoutineHandle Start(Component& owner, Routine routine);
    /// Stops one routine at once.
    void Stop(RoutineEntry& entry);
    /// Stops every routine of a component.
    void StopAll(Component& owner);
    /// Routine phase: next-frame and timed waits that are due.
    void ResumeTimed();
    /// End-of-frame phase.
    void ResumeEndOfFrame();
    size_t Count() const { return entries_.size(); }
    /// Drops finished entries (never while resuming).
    void Compact();
    /// Stops and drops every routine (scene teardown).
    void Clear();

private:
    void Step(RoutineEntry& e, bool inEndPhase);
    void Finish(RoutineEntry& e);

    Scene& scene_;
    std::vector<std::shared_ptr<RoutineEntry>> entries_;
    bool needsCompact_ = false;
    int resuming_ = 0;
};

}  // namespace sq
