#include "player/PlayerMove.h"

#include <cmath>

#include "camera/CameraPhotoController.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"

namespace sq {

namespace {

// Scene files must not make the derived speeds or threshold divide by zero.
std::optional<std::string> Positive(float value, const char* field, const char* meaning) {
    // Written as a test for above zero, so NaN is rejected as well as zero and negatives.
    if (value > 0.f) return std::nullopt;
    return std::string(field) + " above 0 (" + meaning + ")";
}

// Read anew for each photo mode turn or tilt, so a zoom change affects the very next drag. The
// photo camera instance must exist by then.
float ZoomScale() { return CameraPhotoController::Instance()->GetValueScaleZoom(); }

}  // namespace

void PlayerMove::Describe(TypeBuilder<PlayerMove>& t) {
    t.Field("_characterController", &PlayerMove::_characterController)
        .Field("_camera", &PlayerMove::_camera)
        .Field("_gravity", &PlayerMove::_gravity)
        .Field("angleX", &PlayerMove::angleX)
        .Field("angleY", &PlayerMove::angleY)
        .Field("speedRotateX", &PlayerMove::speedRotateX)
        .Field("speedRotateXCurrent", &PlayerMove::speedRotateXCurrent)
        .Field("speedRotateY", &PlayerMove::speedRotateY)
        .Field("speedRotateYCurrent", &PlayerMove::speedRotateYCurrent)
        .Field("screenWidth", &PlayerMove::screenWidth)
        .Field("screenHeight", &PlayerMove::screenHeight)
        .Field("sensitivity", &PlayerMove::sensitivity)
        .Field("sensitivityMove", &PlayerMove::sensitivityMove)
        .Field("sensitivityMoveCurrent", &PlayerMove::sensitivityMoveCurrent)
        .Field("_moveSpeed", &PlayerMove::_moveSpeed)
        .Field("_rotationScaleReducePhoto", &PlayerMove::_rotationScaleReducePhoto)
        .Field("_canMoving", &PlayerMove::_canMoving)
        .Field("angle", &PlayerMove::angle)
        .Field("velocity", &PlayerMove::velocity)
        .Validate([](const PlayerMove& m) {
            return Positive(m.sensitivity, "sensitivity", "the scale of the reference screen size, default 1");
        })
        .Validate([](const PlayerMove& m) {
            return Positive(m.sensitivityMove, "sensitivityMove",
                            "the divisor of the walking threshold; above 1 lets a finger reach it");
        })
        .Validate([](const PlayerMove& m) {
            return Positive(m._rotationScaleReducePhoto, "_rotationScaleReducePhoto",
                            "the divisor of the turning speeds in photo mode, default 5");
        });
}

void PlayerMove::OnFirstFrame() {
    if (_characterController.missing()) _characterController = GetComponent<CharacterController>();
    if (_camera.missing()) _camera = Camera::main();
    // The speeds this copies are overwritten just below; what lasts is the walking mode and the
    // levelled rotation.
    SetCanMoving(true);
    screenWidth = sensitivity * static_cast<float>(Screen::width());
    screenHeight = sensitivity * static_cast<float>(Screen::height());
    // Tilt (vertical travel) is scaled by the width and turn (horizontal travel) by the height:
    // the feel the game was tuned with.
    speedRotateX = speedRotateXCurrent = angleX / screenWidth;
    // With angleY 180, sensitivity 1 and a screen 1800 pixels high, this is 0.1 degrees per pixel.
    speedRotateY = speedRotateYCurrent = angleY / screenHeight;
    // At a height of 1800, a sensitivityMove of 4 puts the threshold at 450 pixels, while 1 would
    // require a drag as long as the screen is high.
    sensitivityMoveCurrent = screenHeight / sensitivityMove;
}

void PlayerMove::OnUpdate() {
    // Velocity is never reset on landing: the controller's collision keeps the character on the
    // ground while the downward speed keeps growing.
    const float dt = scene().time().deltaTime();
    // The speed is updated before it is used: from rest, with a step of 0.02, it becomes -0.196
    // and the character moves down 0.00392 units.
    velocity.y += _gravity * dt;
    _characterController->Move(velocity * dt);
}

void PlayerMove::SetCanMoving(bool canMoving) {
    _canMoving = canMoving;
    if (canMoving) {
        speedRotateXCurrent = speedRotateX;
        speedRotateYCurrent = speedRotateY;
        const Vec3 e = transform().eulerAngles();
        // Drops any tilt left from photo mode, because RotatePlayerX does nothing while walking
        // and could not undo it.
        transform().SetEulerAngles(Vec3(0.f, e.y, 0.f));
    } else {
        // Divides the base speed, not the current one, so entering photo mode twice does not slow
        // it twice: 0.1 with a factor of 5 stays 0.02.
        speedRotateXCurrent = speedRotateX / _rotationScaleReducePhoto;
        speedRotateYCurrent = speedRotateY / _rotationScaleReducePhoto;
    }
}

void PlayerMove::MovePlayer(float vertical) {
    if (!_canMoving) return;
    const float threshold = sensitivityMoveCurrent;
    if (std::fabs(vertical) <= threshold) return;  // dead zone, bound included
    // With a threshold of 450, a travel of 540 gives 0.2 and -540 gives -2.2, clamped to -1. Only
    // the sign survives the normalization below, so the pace does not grow with the travel.
    const float c = Clamp(vertical / threshold - 1.f, -1.f, 1.f);
    // Only the camera's heading is used, so its tilt cannot steer the walk up or down.
    const float heading = _camera->transform().eulerAngles().y;
    const Vec3 d = Rotate(AngleAxis(heading, kVecUp), Vec3(0.f, 0.f, c));
    const Vec3 flat = Normalize(Vec3(d.x, 0.f, d.z));
    // Walking keeps its pace whatever the game's time scale: real time.
    _characterController->Move(flat * _moveSpeed * scene().time().unscaledDeltaTime());
}

void PlayerMove::RotatePlayerY(float sizeVerticalInput) {
    // For 100 pixels at a base speed of 0.1, walking turns 10 degrees; photo mode with a factor of
    // 5 and a zoom scale of 0.5 turns 1 degree.
    const float a = _canMoving ? speedRotateYCurrent * sizeVerticalInput
                               : ZoomScale() * sizeVerticalInput * speedRotateYCurrent;
    const Vec3 e = transform().eulerAngles();
    angle = Vec3(e.x, e.y + a, e.z);
    transform().SetEulerAngles(angle);
}

void PlayerMove::RotatePlayerX(float sizeHorizontalInput) {
    if (_canMoving) return;
    const Vec3 e = transform().eulerAngles();
    // Positive travel lowers the x angle, while heading and roll are written back as read.
    angle = Vec3(e.x - ZoomScale() * sizeHorizontalInput * speedRotateXCurrent, e.y, e.z);
    transform().SetEulerAngles(angle);
}

}  // namespace sq
