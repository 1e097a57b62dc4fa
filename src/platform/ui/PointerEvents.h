#pragma once
#include "platform/math/Math.h"

namespace sq {

class SceneObject;

/// One pointer event as the UI delivers it.
struct PointerEventData {
    Vec2 position{0.f};       ///< current screen position, pixels from the bottom-left
    Vec2 delta{0.f};          ///< travel since the previous event of this touch
    Vec2 pressPosition{0.f};  ///< where the touch went down
    int pointerId = 0;
    SceneObject* pressed = nullptr;  ///< the object that took the down
};

/// Components that take pointer events implement what they need. A down goes to the topmost
/// widget under the pointer that takes pointer events (or its nearest ancestor that handles
/// them); the drags and the up of that touch go to the same object wherever the pointer is.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    /// Down and up on the same object, the up still over it.
    virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace sq
