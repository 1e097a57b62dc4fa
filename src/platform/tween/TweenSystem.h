#pragma once
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace sq {

class Component;
class Scene;
class SceneObject;
class TweenCore;

/// Plays the tweens of one scene in the frame's tween phase: each advances by the frame's game
/// step (or its real step when independent of the time scale). A tween made during a frame
/// first advances in the next frame's tween phase; one whose target is gone drops itself.
/// Reach it with scene.GetOrAddSystem<TweenSystem>(); the Tweens functions do.
class TweenSystem : public SceneSystem {
public:
    explicit TweenSystem(Scene& scene) : scene_(scene) {}

    void OnTweens(Scene& scene) override;

    /// A new tween of `duration` seconds per loop, made in the current frame, with no target.
    std::shared_ptr<TweenCore> Add(float duration);
    /// Same, moving `object` (or `component` on it): it drops itself when that goes, and Kill and
    /// IsTweening on the object find it.
    std::shared_ptr<TweenCore> Add(float duration, SceneObject& object, Component* component = nullptr);
    /// Stops every tween on the object or a component of it, at once; `complete` jumps them to
    /// their end values and runs their completion callbacks. Returns how many were stopped.
    int Kill(const SceneObject& target, bool complete = false);
    /// Stops every tween of the scene.
    void KillAll(bool complete = false);
    /// True when a tween is running (or waiting for its delay) on the object or a component of it.
    bool IsTweening(const SceneObject& target) const;
    /// Tweens running or waiting for their delay.
    size_t Count() const;

private:
    struct Entry {
        std::shared_ptr<TweenCore> core;
        const SceneObject* target = nullptr;  // its key in byTarget_ (null: no target)
        // The target's pose, taken while it was alive: only ever handed to the memory as a hint
        // (the object may be gone by then, so it is never read through).
        const void* targetPose = nullptr;
    };
    /// The tweens on an object, oldest first (entries of ended tweens go with them).
    const std::vector<TweenCore*>* TweensOn(const SceneObject& target) const;
    void Unindex(const Entry& e);

    Scene& scene_;
    // In the order made; a tween leaves only once it has ended, at the end of a tween phase.
    std::vector<Entry> tweens_;
    // Tweens by the object they move, so stopping one object's tweens does not walk them all.
    // An address stands for a destroyed object only until its tweens are dropped; Targets() tells
    // the two apart meanwhile.
    std::unordered_map<const SceneObject*, std::vector<TweenCore*>> byTarget_;
};

}  // namespace sq
