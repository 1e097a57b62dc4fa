/*
 * Carries a component's requests through its owner object to the scene, whose routine runner and
 * scheduler do the work with the component passed along as the key. Whatever goes through scene()
 * or transform() needs owner_ set; SetEnabled and DebugName check for it themselves.
 */
#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace sq {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
const std::string& Component::typeName() const { return type_->name; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the scene is told, so code run by the shown or hidden step already reads the new
    // value.
    enabled_ = enabled;
    if (marked_ || !owner_) return;  // not on an object yet (being loaded): just the flag
    if (enabled) {
        scene().TryShow(*this);
    } else {
        scene().TryHide(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return scene().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { handle.Stop(); }
void Component::StopAllRoutines() { scene().routines().StopAll(*this); }

void Component::Schedule(std::string_view operation, float delay) {
    // The false makes this a single call, so the period of 0 goes unused.
    scene().scheduler().Schedule(*this, operation, delay, 0.f, false);
}
void Component::ScheduleRepeating(std::string_view operation, float delay, float period) {
    scene().scheduler().Schedule(*this, operation, delay, period, true);
}
void Component::CancelScheduled(std::string_view operation) {
    scene().scheduler().Cancel(*this, operation);
}
void Component::CancelAllScheduled() { scene().scheduler().CancelAll(*this); }
bool Component::IsScheduled(std::string_view operation) const {
    return scene().scheduler().IsScheduled(*this, operation);
}

// Remembers each new key on this component: keys a, a, b return true, false, true.
bool Component::FirstReport(const std::string& key) {
    for (const std::string& k : reportedMissing_) {
        if (k == key) return false;
    }
    reportedMissing_.push_back(key);
    return true;
}

std::string Component::DebugName() const {
    // Either part may still be unset while loading, giving "component on '?'".
    return fmt::format("{} on '{}'", type_ ? type_->name : std::string("component"),
                       owner_ ? owner_->Path() : std::string("?"));
}

}  // namespace sq
