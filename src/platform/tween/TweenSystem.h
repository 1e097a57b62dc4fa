#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace sq {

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

    /// A new tween of `duration` seconds per loop, made in the current frame.
    std::shared_ptr<TweenCore> Add(float duration);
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
    Scene& scene_;
    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace sq
