#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

class Camera;
class CharacterController;

/// Moves and turns the player's character. Walking mode: a vertical hold beyond the threshold
/// walks along the camera's heading, horizontal drags turn. Photo mode: no walking, vertical drags
/// tilt, and turning and tilting are slowed by a fixed factor and by the camera's zoom. Gravity
/// pulls the character down every frame in both modes.
class PlayerMove : public Component {
public:
    static constexpr const char* kTypeName = "PlayerMove";
    static void Describe(TypeBuilder<PlayerMove>& t);

    /// Moves the character with collision (the one on this object if unset).
    Ref<CharacterController> _characterController;
    /// Its heading is forward for walking (the main camera if unset).
    Ref<Camera> _camera;
    /// Vertical acceleration, units per second squared.
    float _gravity = -9.8f;
    /// Degrees of tilt for a drag as long as `screenWidth`.
    float angleX = 180.f;
    /// Degrees of turn for a drag as long as `screenHeight`.
    float angleY = 180.f;
    /// Base tilt speed, degrees per pixel (first frame: angleX / screenWidth).
    float speedRotateX = 0.f;
    /// Tilt speed in use.
    float speedRotateXCurrent = 0.f;
    /// Base turn speed, degrees per pixel (first frame: angleY / screenHeight).
    float speedRotateY = 0.f;
    /// Turn speed in use.
    float speedRotateYCurrent = 0.f;
    /// sensitivity × screen width, pixels (first frame).
    float screenWidth = 0.f;
    /// sensitivity × screen height, pixels (first frame).
    float screenHeight = 0.f;
    /// Scales the reference screen size: larger turns slower and raises the walking threshold.
    float sensitivity = 1.f;
    /// Divides the walking threshold.
    float sensitivityMove = 1.f;
    /// Walking threshold, pixels (first frame: screenHeight / sensitivityMove).
    float sensitivityMoveCurrent = 0.f;
    /// Walking speed, units per second of real time.
    float _moveSpeed = 1.f;
    /// Both turning speeds are divided by it in photo mode.
    float _rotationScaleReducePhoto = 5.f;
    /// Euler angles (degrees) last written by a turn or tilt.
    Vec3 angle{0.f};
    /// Gravity velocity, units per second (only y changes; never reset on landing).
    Vec3 velocity{0.f};

    /// Walking (true) or photo mode (false).
    bool CanMoving() const { return _canMoving; }
    /// Walking restores the full speeds and levels the rotation (keeps the heading); photo mode
    /// divides both speeds by `_rotationScaleReducePhoto`.
    void SetCanMoving(bool canMoving);

    /// Walks with the signed vertical travel since touch-down (pixels), beyond the threshold only.
    void MovePlayer(float vertical);
    /// Turns about the vertical axis by a horizontal travel (pixels).
    void RotatePlayerY(float sizeVerticalInput);
    /// Tilts by a vertical travel (pixels), in photo mode only.
    void RotatePlayerX(float sizeHorizontalInput);

    /// Fills missing references, enters walking mode, derives speeds and threshold from the screen.
    void OnFirstFrame() override;
    /// Gravity, with the game-time step.
    void OnUpdate() override;

private:
    bool _canMoving = true;
};

}  // namespace sq
