#include "player/PlayerManager.h"

#include <string>

#include "camera/CameraPhotoController.h"
#include "core/SoundManager.h"
#include "platform/core/Haptics.h"
#include "platform/physics/RigidBody.h"
#include "player/PlayerController.h"
#include "player/PlayerModelControl.h"
#include "player/PlayerMove.h"

namespace sq {

namespace {

// The shutter is felt as a firmer click than a lock.
constexpr int kShutterPulseMs = 35;

// A loosely typed reference takes the first component of the object it names; make sure that is
// the component meant, so a scene cannot wire the wrong part silently.
std::optional<std::string> CheckHolds(const Ref<Component>& ref, const char* field, const char* typeName) {
    const Component* c = ref.get();
    if (!c || c->typeName() == typeName) return std::nullopt;
    return std::string(field) + " naming an object whose first component is a " + typeName + " (" +
           c->DebugName() + " is a " + c->typeName() + "), or null";
}

}  // namespace

void PlayerManager::Describe(TypeBuilder<PlayerManager>& t) {
    t.Field("_playerController", &PlayerManager::_playerController)
        .Field("_cameraPhotoController", &PlayerManager::_cameraPhotoController)
        .Field("_cameraControlTarget", &PlayerManager::_cameraControlTarget)
        .Field("_playerMove", &PlayerManager::_playerMove)
        .Field("_playerModelControl", &PlayerManager::_playerModelControl)
        .Field("_playerNPCCommunication", &PlayerManager::_playerNPCCommunication)
        .Field("_rigidbody", &PlayerManager::_rigidbody)
        .Field("_isShowPhoto", &PlayerManager::_isShowPhoto)
        // The camera buttons of the interface are bound to these in the scene.
        .Operation("TurnCamera", &PlayerManager::TurnCamera)
        .Operation("TakePhotoActive", &PlayerManager::TakePhotoActive)
        .Operation("ContinueTakePhoto", &PlayerManager::ContinueTakePhoto)
        .Validate([](const PlayerManager& p) {
            return CheckHolds(p._cameraControlTarget, "_cameraControlTarget", "CameraControllTarget");
        })
        .Validate([](const PlayerManager& p) {
            return CheckHolds(p._playerNPCCommunication, "_playerNPCCommunication", "PlayerNPCCommunication");
        });
}

void PlayerManager::TurnCamera() {
    CameraPhotoController& camera = *_cameraPhotoController;
    const bool wasOn = camera.isTurnOn();
    camera.TurnCamera(wasOn ? Callback<>::Bind(this, &PlayerManager::LowerCallback) : Callback<>());
    // The photo camera refuses to toggle while a photo is taken: switching walking on (or off)
    // anyway would let the player walk about with the camera still up.
    if (camera.isTurnOn() == wasOn) return;
    if (wasOn) {
        _playerMove->SetCanMoving(true);
        _playerController->SetIsMoving(true);
    } else {
        _playerModelControl->TurnCameRa(true);
        _playerMove->SetCanMoving(false);
        _playerController->SetIsMoving(false);
    }
}

void PlayerManager::LowerCallback() {
    _playerModelControl->TurnCameRa(false);
    _isShowPhoto = false;
    _playerController->ActivePlayerController();
}

void PlayerManager::TakePhotoActive() {
    // Both sounds play even when the photo camera refuses the photo.
    SoundManager& sound = *SoundManager::Instance();
    sound.PlaySoundButtonTakePhoto();
    sound.PlaySoundSoundTakePhoto();
    Haptics::Pulse(kShutterPulseMs);
    _cameraPhotoController->TakePhoto(Callback<>::Bind(this, &PlayerManager::ShowPhotoCallback));
}

void PlayerManager::ShowPhotoCallback() {
    _playerModelControl->ShowPhoto();
    _playerController->DeactivePlayerController();
    _isShowPhoto = true;
}

void PlayerManager::ContinueTakePhoto() {
    if (!_isShowPhoto) return;
    _cameraPhotoController->ContinuePhoto(Callback<>::Bind(this, &PlayerManager::ContinueCallback));
}

void PlayerManager::ContinueCallback() {
    _playerModelControl->EndShowPictureAndContinuePhoto();
    _isShowPhoto = false;
    _playerController->ActivePlayerController();
}

}  // namespace sq
