#include "player/PlayerController.h"

#include "platform/core/FieldJson.h"
#include "player/PlayerManager.h"
#include "player/PlayerMove.h"
#include "player/TouchManager.h"

namespace sq {

void PlayerController::Describe(TypeBuilder<PlayerController>& t) {
    t.Field("_playerManager", &PlayerController::_playerManager)
        .Field("_touchManager", &PlayerController::_touchManager)
        .Field("_posTouchMove", &PlayerController::_posTouchMove)
        .Field("_posTouchRotate", &PlayerController::_posTouchRotate)
        .Field("_isMoving", &PlayerController::_isMoving)
        .Field("_isActive", &PlayerController::_isActive)
        .Field("verticalAxis", &PlayerController::verticalAxis)
        .Operation("ActivePlayerController", &PlayerController::ActivePlayerController)
        .Operation("DeactivePlayerController", &PlayerController::DeactivePlayerController);
}

void PlayerController::ActivePlayerController() {
    _isActive = true;
    TouchManager& touch = *_touchManager;
    touch.eventPointerDown.Add(PointerCallback::Bind(this, &PlayerController::StartTouch));
    touch.eventPointerDrag.Add(PointerCallback::Bind(this, &PlayerController::Drag));
    touch.eventPointerUp.Add(PointerCallback::Bind(this, &PlayerController::EndTouch));
}

void PlayerController::DeactivePlayerController() {
    _isActive = false;
    TouchManager& touch = *_touchManager;
    // Bind is given the same object and method as in ActivePlayerController, which is how the
    // subscription to drop is identified.
    touch.eventPointerDown.Remove(PointerCallback::Bind(this, &PlayerController::StartTouch));
    touch.eventPointerDrag.Remove(PointerCallback::Bind(this, &PlayerController::Drag));
    touch.eventPointerUp.Remove(PointerCallback::Bind(this, &PlayerController::EndTouch));
}

void PlayerController::OnFirstFrame() { ActivePlayerController(); }

void PlayerController::OnUpdate() { _playerManager->PlayerMoveGet()->MovePlayer(verticalAxis); }

void PlayerController::StartTouch(const PointerEventData& eventData) {
    // Both points start at the touch, but only this one follows the finger; _posTouchMove stays
    // put until the next touch.
    _posTouchRotate = eventData.position;
    _posTouchMove = eventData.position;
}

void PlayerController::Drag(const PointerEventData& eventData) {
    const Vec2 p = eventData.position;
    // Touching at y 300 and dragging to 420, then 450, gives 120, then 150 here, while the tilt
    // below receives 120, then 30.
    verticalAxis = p.y - _posTouchMove.y;
    PlayerMove& move = *_playerManager->PlayerMoveGet();
    // Turning and tilting take the travel since the previous event; walking the total since down.
    move.RotatePlayerY(p.x - _posTouchRotate.x);
    move.RotatePlayerX(p.y - _posTouchRotate.y);
    _posTouchRotate = p;
}

// Zero lies within MovePlayer's dead zone, so walking stops at the next update.
void PlayerController::EndTouch(const PointerEventData& eventData) { verticalAxis = 0.f; }

}  // namespace sq
