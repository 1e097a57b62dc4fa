#pragma once

namespace sq {

/// A state of a small state machine owned by a T: the owner enters it on a switch and updates
/// it once per frame while it is current. Every operation does nothing unless overridden.
template <class T>
class BaseStateObject {
public:
    virtual ~BaseStateObject() = default;

    /// The owner has just switched to this state.
    virtual void EnterState(T& classCall) { (void)classCall; }
    /// Once per frame while this state is current.
    virtual void UpdateState(T& classCall) { (void)classCall; }
    /// Leaving the state (the birds never call it: a switch only enters the new state).
    virtual void ExitState(T& classCall) { (void)classCall; }
};

}  // namespace sq
