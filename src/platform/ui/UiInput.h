#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/math/Math.h"
#include "platform/ui/PointerEvents.h"

namespace sq {

class Graphic;

/// Raw pointer input (the mouse, a touch, or a script) turned into UI pointer events in the
/// frame's input phase. Single touch: a second finger is ignored while one is down.
class UiInput : public SceneSystem {
public:
    enum class Kind { Down, Move, Up };
    struct RawPointer {
        Kind kind;
        Vec2 position;
        int pointerId = 0;
    };

    /// Queues a pointer event for the next input phase.
    void Push(Kind kind, Vec2 screenPosition, int pointerId = 0);
    void OnInput(Scene& scene) override;

    /// Topmost object under a screen point that takes pointer events, or null.
    static SceneObject* HitTest(Scene& scene, Vec2 screenPoint);
    /// Whether a touch is down.
    bool pressed() const { return down_; }
    SceneObject* pressedObject() const { return pressed_.get(); }

private:
    void Deliver(SceneObject* target, int what, const PointerEventData& e);

    std::vector<RawPointer> queue_;
    bool down_ = false;
    int downId_ = 0;
    Ref<SceneObject> pressed_;
    Vec2 last_{0.f};
    Vec2 pressPos_{0.f};
};

}  // namespace sq
