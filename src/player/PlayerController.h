#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"
#include "platform/ui/PointerEvents.h"

namespace sq {

class PlayerManager;
class TouchManager;

/// Turns the touch area's pointer stream into the character's input: horizontal travel turns,
/// vertical travel tilts (while the camera is up), and a finger held far enough above or below its
/// touch-down point walks. The movement component decides what takes effect in the current mode.
class PlayerController : public Component {
public:
    static constexpr const char* kTypeName = "PlayerController";
    static void Describe(TypeBuilder<PlayerController>& t);

    /// Gives access to the movement component.
    Ref<PlayerManager> _playerManager;
    /// The pointer source.
    Ref<TouchManager> _touchManager;
    /// Signed vertical distance (pixels) of the finger from its touch-down point; 0 with no finger.
    float verticalAxis = 0.f;

    /// Set by the hub when the camera is raised (false) and lowered (true); nothing depends on it.
    bool IsMoving() const { return _isMoving; }
    void SetIsMoving(bool moving) { _isMoving = moving; }
    /// Whether the pointer handlers are subscribed (informational).
    bool isActive() const { return _isActive; }

    /// Subscribes the down, drag and up handlers once more (no check of the current state).
    void ActivePlayerController();
    /// Unsubscribes one subscription of each handler.
    void DeactivePlayerController();

    /// Subscribes the handlers.
    void OnFirstFrame() override;
    /// Walks with the held vertical travel, whatever the active state.
    void OnUpdate() override;

private:
    void StartTouch(const PointerEventData& eventData);
    void Drag(const PointerEventData& eventData);
    void EndTouch(const PointerEventData& eventData);

    Vec2 _posTouchMove{0.f};
    Vec2 _posTouchRotate{0.f};
    bool _isMoving = true;
    bool _isActive = true;
};

}  // namespace sq
