#pragma once
#include <vector>

#include "platform/core/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

class Button;
class CameraPhotoController;
class Graphic;
class PlayerController;
class PlayerModelControl;
class PlayerMove;
class RigidBody;

/// The player hub, on the player's scene object: holds references to the player's parts and
/// switches between walking and photo mode for the camera buttons (raise / lower, shutter,
/// continue). The world position of its object is the player's position.
class PlayerManager : public Singleton<PlayerManager> {
public:
    static constexpr const char* kTypeName = "PlayerManager";
    static void Describe(TypeBuilder<PlayerManager>& t);

    /// The player's rigid body; nothing reads it.
    Ref<RigidBody> _rigidbody;

    /// The photo camera (possibly missing).
    const Ref<CameraPhotoController>& cameraPhotoControllerGet() const { return _cameraPhotoController; }
    /// The movement component (possibly missing).
    const Ref<PlayerMove>& PlayerMoveGet() const { return _playerMove; }
    /// The interaction component, a PlayerNPCCommunication (possibly missing).
    const Ref<Component>& PlayerNPCCommunicationGet() const { return _playerNPCCommunication; }
    /// A taken photo is shown and may be continued.
    bool isShowPhoto() const { return _isShowPhoto; }

    /// Raises the camera (photo mode), or lowers it when it is up (walking again). A toggle the
    /// photo camera refuses (a photo in progress) leaves the mode as it is.
    void TurnCamera();
    /// Plays the shutter's two sounds and asks the photo camera for a photo.
    void TakePhotoActive();
    /// Puts the shown photo away and goes on photographing (only while one is shown).
    void ContinueTakePhoto();

    /// How much of their own alpha the continue and exit buttons keep while the photo camera
    /// would still refuse them (the photo sequence is running).
    static constexpr float kWaitingAlpha = 0.4f;
    /// The continue and exit buttons take presses (they are refused while a photo is taken).
    bool afterShotButtonsReady() const { return buttonsReady_; }

    /// Keeps the continue and exit buttons greyed and unpressable while the photo camera would
    /// refuse them, so a press in that time is never silently lost.
    void OnLateUpdate() override;

private:
    void LowerCallback();
    void ShowPhotoCallback();
    void ContinueCallback();

    Ref<PlayerController> _playerController;
    Ref<CameraPhotoController> _cameraPhotoController;
    // Will hold the CameraControllTarget that keeps the photo camera's screen zone level. Typed
    // loosely because the world folder builds on the player, not the other way; nothing reads it.
    Ref<Component> _cameraControlTarget;
    Ref<PlayerMove> _playerMove;
    Ref<PlayerModelControl> _playerModelControl;
    // Will hold the PlayerNPCCommunication (talking to quest givers, the feeding spot).
    Ref<Component> _playerNPCCommunication;
    bool _isShowPhoto = false;
    // The continue and the exit button (optional): pressable only once the photo camera takes
    // them, and looking it.
    Ref<Button> _buttonContinuePhoto;
    Ref<Button> _buttonExitPhoto;

    void SetAfterShotButtonsReady(bool ready);
    void SetWaitingLook(Button& button, bool waiting);
    bool buttonsReady_ = true;
    // What the waiting look dimmed, with the colour to give back.
    struct Dimmed {
        Ref<Graphic> graphic;
        Color rest;
        Color dimmed;
    };
    std::vector<Dimmed> dimmed_;
};

}  // namespace sq
