#pragma once
#include <cstdint>
#include <optional>

namespace sq {

/// Frame time of one scene: game time (scaled by the time scale) and real time.
class GameTime {
public:
    /// Physics runs at a fixed 50 Hz of game time.
    static constexpr float kFixedDeltaTime = 0.02f;
    /// A frame never advances more than this much real time (a stall or a breakpoint must not
    /// turn into a burst of physics steps).
    static constexpr double kMaxRealStep = 0.25;
    /// Largest time scale: a frame then covers at most kMaxRealStep * kMaxTimeScale game seconds
    /// (1250 physics steps), so no scale can stall the frame loop.
    static constexpr float kMaxTimeScale = 100.f;
    /// Waits count as passed when they are this close (seconds): sums of 1/60 s steps are inexact.
    static constexpr double kTimeEpsilon = 1e-6;

    /// Game seconds of this frame (scaled); inside a physics step, the fixed step.
    float deltaTime() const { return inPhysicsStep_ ? kFixedDeltaTime : deltaTime_; }
    /// Real seconds of this frame.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Game seconds since the scene started.
    double time() const { return time_; }
    /// Real seconds since the scene started.
    double realtime() const { return realtime_; }
    float timeScale() const { return timeScale_; }
    /// Sets the time scale (negative values and NaN are taken as 0, values above kMaxTimeScale as
    /// kMaxTimeScale).
    void SetTimeScale(float scale) { timeScale_ = scale > 0.f ? (scale < kMaxTimeScale ? scale : kMaxTimeScale) : 0.f; }
    /// Frames begun so far (the first frame is 1).
    uint64_t frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// Fixed real step for tests and replays (seconds); none measures the clock. A step is kept
    /// within (0, kMaxRealStep], like a measured one, so scripted times and the clock agree; a
    /// step that is not a positive number means none.
    void SetFixedStep(std::optional<double> realStep);
    std::optional<double> fixedStep() const { return fixedStep_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    /// Starts a frame with the measured real step; returns the number of physics steps due.
    int BeginFrame(double measuredRealStep);
    /// Marks the physics phase (deltaTime reads the fixed step inside it).
    void SetInPhysicsStep(bool inside) { inPhysicsStep_ = inside; }

private:
    float deltaTime_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    double time_ = 0.0;
    double realtime_ = 0.0;
    double physicsAccumulator_ = 0.0;
    float timeScale_ = 1.f;
    uint64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
    std::optional<double> fixedStep_;
    bool inPhysicsStep_ = false;
};

}  // namespace sq
