#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sq {

class Component;
class Scene;
struct Operation;

/// Calls of registered operations by name, once after a delay or repeating, in game time.
/// Repeats keep the remainder (next = previous + period) and run at most once per frame.
class Scheduler {
public:
    explicit Scheduler(Scene& scene) : scene_(scene) {}

    /// False (with an error logged) when the component's type has no such operation.
    bool Schedule(Component& owner, std::string_view op, float delay, float period, bool repeat);
    void Cancel(const Component& owner, std::string_view op);
    void CancelAll(const Component& owner);
    bool IsScheduled(const Component& owner, std::string_view op) const;
    /// Scheduled-call phase of the frame.
    void Run();
    size_t Count() const;

private:
    struct Call {
        Component* owner = nullptr;
        std::weak_ptr<const void> ownerLife;
        std::string name;
        const Operation* op = nullptr;
        double next = 0.0;
        double period = 0.0;
        bool repeat = false;
        uint64_t frameSet = 0;
        bool cancelled = false;
    };
    Scene& scene_;
    std::vector<Call> calls_;
    bool running_ = false;
};

}  // namespace sq
