#pragma once
#include <cstdint>
#include <exception>
#include <memory>

#include "platform/core/Coro.h"

namespace sq {

/// Wait for this many seconds of game time (stands still at time scale 0).
struct WaitSeconds {
    float seconds = 0.f;
};
/// Wait for this many seconds of real time, whatever the time scale.
struct WaitRealSeconds {
    float seconds = 0.f;
};
/// Wait until the end of the current frame (after rendering).
struct WaitEndOfFrame {};
/// Wait until the next frame's routine phase.
struct WaitNextFrame {};

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame };

/// A resumable routine: a C++20 coroutine that co_awaits the waits above. Write
/// `Routine MyRoutine() { ...; co_await WaitSeconds{0.5f}; ... }` and start it with
/// Component::StartRoutine. Routines cannot await each other.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0.0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter Set(WaitKind kind, double s) {
            wait = kind;
            seconds = s;
            return {};
        }
        Awaiter await_transform(WaitSeconds w) { return Set(WaitKind::GameSeconds, w.seconds); }
        Awaiter await_transform(WaitRealSeconds w) { return Set(WaitKind::RealSeconds, w.seconds); }
        Awaiter await_transform(WaitEndOfFrame) { return Set(WaitKind::EndOfFrame, 0.0); }
        Awaiter await_transform(WaitNextFrame) { return Set(WaitKind::NextFrame, 0.0); }
        template <class Other>
        Awaiter await_transform(Other&&) = delete;  // only the four waits above
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    /// Hands the coroutine frame to the runner.
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    Handle h_ = nullptr;
};

struct RoutineEntry;

/// Identifies a started routine; stopping through it is harmless once the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineEntry> e) : entry_(std::move(e)) {}
    /// True while the routine has steps left.
    bool Running() const;
    /// Stops the routine at once.
    void Stop() const;
    bool operator==(const RoutineHandle& o) const { return entry_.lock() == o.entry_.lock(); }
    explicit operator bool() const { return Running(); }

private:
    std::weak_ptr<RoutineEntry> entry_;
};

}  // namespace sq
