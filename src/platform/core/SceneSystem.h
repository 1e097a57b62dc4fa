#pragma once

namespace sq {

class Component;
class Scene;

/// A runtime service that fills one or more of the frame's hook phases (physics, tweens,
/// animation, rendering, input). Systems live as long as their scene and are called in the
/// order they were added.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Input and UI pointer events, first in the frame.
    virtual void OnInput(Scene&) {}
    /// One fixed physics step (after the components' physics-step calls): simulate, then the
    /// trigger enter and leave calls.
    virtual void OnPhysicsStep(Scene&, float dt) {}
    /// Advance tweens.
    virtual void OnTweens(Scene&) {}
    /// Advance animation and fire clip events.
    virtual void OnAnimation(Scene&) {}
    /// Visibility and drawing.
    virtual void OnRender(Scene&) {}
    /// After the deferred destroys of the frame (the scene's contents are final for the frame).
    virtual void OnFrameEnd(Scene&) {}
    /// A component has just become shown, or hidden (also just before it is destroyed): told
    /// before the component's own shown or hidden step, so that a system can keep its own lists
    /// of shown components instead of walking the scene for them.
    virtual void OnComponentShown(Component&) {}
    virtual void OnComponentHidden(Component&) {}
};

}  // namespace sq
