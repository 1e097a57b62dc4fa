#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Guard.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace sq {

class SceneObject;
class Scene;
class Transform;
struct ComponentType;

/// A behaviour attached to a scene object. Override the operations you need; the scene calls
/// them at fixed moments of the frame (see Scene).
class Component : public Tracked {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables; shown and hidden steps run inside this call.
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and not marked for destroy.
    bool isShown() const { return shown_ && !marked_; }
    /// True once marked for destroy (it takes no further calls).
    bool markedForDestroy() const { return marked_; }
    /// The registered type of this component.
    const ComponentType& type() const { return *type_; }
    const std::string& typeName() const;

    template <class T>
    T* GetComponent() const;

    // --- Operations the scene calls (override what you need) ---
    /// Creation step: once, when first on an object active in the hierarchy.
    virtual void OnCreate() {}
    /// Became enabled and active in the hierarchy.
    virtual void OnShown() {}
    /// Stopped being enabled or active, or is about to be destroyed.
    virtual void OnHidden() {}
    /// Once, before the first per-frame update, while shown.
    virtual void OnFirstFrame() {}
    /// Every frame, while shown.
    virtual void OnUpdate() {}
    /// Every frame after all updates, tweens and animation, while shown.
    virtual void OnLateUpdate() {}
    /// Every fixed physics step (50 Hz of game time), while shown.
    virtual void OnPhysicsStep() {}
    /// A collider entered or left a trigger volume of this object (or this object's collider
    /// entered someone's trigger); `other` is the other side's collider component.
    virtual void OnTriggerEnter(Component& other) {}
    virtual void OnTriggerExit(Component& other) {}
    /// A renderer of this object became visible to some camera / to no camera.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    /// Just before the component is deleted (only if its creation step ran).
    virtual void OnDestroyed() {}

    // --- Routines ---
    /// Starts a routine on this component; its first step runs inside this call. Refused (with
    /// a warning) on an object that is not active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops a routine (harmless if it has ended or belongs to another component).
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // --- Scheduled calls by registered operation name, in game time ---
    void Schedule(std::string_view operation, float delay);
    void ScheduleRepeating(std::string_view operation, float delay, float period);
    /// Cancels every scheduled call of this component with that name (at once).
    void CancelScheduled(std::string_view operation);
    void CancelAllScheduled();
    bool IsScheduled(std::string_view operation) const;

    /// Human-readable "Type on 'object path'" for messages.
    std::string DebugName() const;
    /// True the first time a failure with this key is reported for this component.
    bool FirstReport(const std::string& key);

private:
    friend class SceneObject;
    friend class Scene;
    friend class RoutineRunner;
    friend class Scheduler;
    friend struct PhaseOrder;
    friend bool detail::IsCallable(const Component*);

    SceneObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    uint64_t sequence_ = 0;    // scene order
    int order_ = 0;            // per-type order
    bool enabled_ = true;
    bool created_ = false;     // creation step ran
    bool shown_ = false;       // shown step ran and hidden step did not
    bool started_ = false;     // first frame ran
    bool queuedFirst_ = false; // waiting in the first-frame list
    bool marked_ = false;      // marked for destroy
    int routineCount_ = 0;
    std::vector<std::string> reportedMissing_;  // references already logged
};

}  // namespace sq

#include "platform/core/SceneObject.h"

namespace sq {
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
}  // namespace sq
