#pragma once

namespace sq {

class Transform;

/// Told when a transform it watches changes its local pose or parent, so that something derived
/// from world poses (a collider's place in the physics world) is brought up to date only when it
/// has to be, instead of being compared against its object at every use. A watcher of an object
/// below a transform watches that transform too: the object moves when it does.
class TransformWatcher {
public:
    /// The local pose or the parent of a watched transform changed.
    virtual void OnTransformChanged() = 0;
    /// A watched transform is being destroyed: forget it, do not unwatch it.
    virtual void OnTransformGone(const Transform& gone) = 0;

protected:
    ~TransformWatcher() = default;
};

}  // namespace sq
