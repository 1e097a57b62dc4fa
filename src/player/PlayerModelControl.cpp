#include "player/PlayerModelControl.h"

#include "camera/CameraPhotoController.h"
#include "core/SoundManager.h"
#include "platform/core/FieldJson.h"
#include "player/PlayerManager.h"
#include "targeting/TargetIconManager.h"

namespace sq {

// Clip events find their methods by these strings, private ones included, so a string changed here
// must also be changed in the clips that use it.
void PlayerModelControl::Describe(TypeBuilder<PlayerModelControl>& t) {
    using P = PlayerModelControl;
    t.Field("photo", &P::photo)
        .Field("_playerManager", &P::_playerManager)
        .Field("_animatorPlayer", &P::_animatorPlayer)
        .Field("stringAnimationIdle", &P::stringAnimationIdle)
        .Field("stringAnimationQuayDoc", &P::stringAnimationQuayDoc)
        .Field("stringAnimationContinuePhoto", &P::stringAnimationContinuePhoto)
        .Field("stringAnimationIdleTamAnh", &P::stringAnimationIdleTamAnh)
        .Field("stringAnimationShowTamAnh", &P::stringAnimationShowTamAnh)
        .Field("stringAnimationCamDocToIdle", &P::stringAnimationCamDocToIdle)
        .Field("stringAnimationCancelContinuePhoto", &P::stringAnimationCancelContinuePhoto)
        .Field("isShowPhoto", &P::isShowPhoto)
        .Operation("TurnCameRa", &P::TurnCameRa)
        .Operation("ShowPhoto", &P::ShowPhoto)
        .Operation("EndShowPictureAndContinuePhoto", &P::EndShowPictureAndContinuePhoto)
        .Operation("ContinuePhotoAnimation", &P::ContinuePhotoAnimation)
        .Operation("PlayCamDocToIdleCam", &P::PlayCamDocToIdleCam)
        .Operation("TakePhoto", &P::TakePhoto)
        .Operation("EventTurnOnButtonCameraContinueMain", &P::EventTurnOnButtonCameraContinueMain)
        .Operation("ShowPictureObjectOnAnimation", &P::ShowPictureObjectOnAnimation)
        .Operation("EventEndShowImageAnimation", &P::EventEndShowImageAnimation)
        .Operation("TurnOnCameraButton", &P::TurnOnCameraButton)
        .Operation("TurnOffCameraButton", &P::TurnOffCameraButton)
        .Operation("PlaySoundGetPictureOutAnimation", &P::PlaySoundGetPictureOutAnimation)
        .Operation("EventCheckQuestDoneAnimation", &P::EventCheckQuestDoneAnimation)
        .Operation("EventTurnOffButtonCameraMain", &P::EventTurnOffButtonCameraMain)
        .Operation("EventTurnOnButtonCameraMain", &P::EventTurnOnButtonCameraMain);
}

// These wrappers play ids held in registered fields, so a scene can replace the default state
// without a code change.
void PlayerModelControl::PlayAnimationIdle() { _animatorPlayer->Play(stringAnimationIdle); }
void PlayerModelControl::PlayAnimationQuayDoc() { _animatorPlayer->Play(stringAnimationQuayDoc); }
void PlayerModelControl::PlayAnimationIdleTamAnh() { _animatorPlayer->Play(stringAnimationIdleTamAnh); }
void PlayerModelControl::PlayAnimationContinuePhoto() { _animatorPlayer->Play(stringAnimationContinuePhoto); }
void PlayerModelControl::PlayAnimationCamDocToIdle() { _animatorPlayer->Play(stringAnimationCamDocToIdle); }
void PlayerModelControl::PlayAnimationShowTamAnh() { _animatorPlayer->Play(stringAnimationShowTamAnh); }
void PlayerModelControl::PlayAnimationCancelContinuePhoto() {
    _animatorPlayer->Play(stringAnimationCancelContinuePhoto);
}

void PlayerModelControl::TurnCameRa(bool isTurnOn) {
    if (isTurnOn) {
        // Raising leaves isShowPhoto as it is.
        PlayAnimationQuayDoc();
        return;
    }
    // The lowering with a photo in the hands puts the photo away as well.
    if (isShowPhoto) {
        // Clearing the flag makes this a one-time choice: after ShowPhoto, the first lowering
        // plays this state and a second one would play the plain lowering.
        PlayAnimationCancelContinuePhoto();
        isShowPhoto = false;
    } else {
        PlayAnimationCamDocToIdle();
    }
}

// Starts the state only; the print becomes visible when ShowPictureObjectOnAnimation is called.
void PlayerModelControl::ShowPhoto() {
    PlayAnimationShowTamAnh();
    isShowPhoto = true;
}

// The hub keeps its own _isShowPhoto and clears it in the same callback that calls this, so the
// two flags should be changed together.
void PlayerModelControl::EndShowPictureAndContinuePhoto() {
    PlayAnimationContinuePhoto();
    isShowPhoto = false;
}

// Unlike EndShowPictureAndContinuePhoto, this leaves isShowPhoto alone, so a later lowering still
// takes the photo variant if the flag was set.
void PlayerModelControl::ContinuePhotoAnimation() { PlayAnimationContinuePhoto(); }

// Plays the plain lowering without consulting or clearing isShowPhoto.
void PlayerModelControl::PlayCamDocToIdleCam() { PlayAnimationCamDocToIdle(); }

void PlayerModelControl::TakePhoto() { photo->SetActive(false); }

void PlayerModelControl::EventTurnOnButtonCameraContinueMain() {
    CameraPhotoController::Instance()->TurnButtonContinueCamera();
}

void PlayerModelControl::ShowPictureObjectOnAnimation() { photo->SetActive(true); }

void PlayerModelControl::EventEndShowImageAnimation() { photo->SetActive(false); }

// Reaches the camera through the hub's reference, so both that reference and _playerManager must
// be set. Switching on also enables the target UI; TurnOffCameraButton makes no matching call for
// it.
void PlayerModelControl::TurnOnCameraButton() {
    CameraPhotoController& camera = *_playerManager->cameraPhotoControllerGet();
    camera.TurnButtonCamera(true);
    camera.TurnUITarget(true);
}

void PlayerModelControl::TurnOffCameraButton() { _playerManager->cameraPhotoControllerGet()->TurnButtonCamera(false); }

void PlayerModelControl::PlaySoundGetPictureOutAnimation() { SoundManager::Instance()->PlaySoundGetPictureOut(); }

// The registry may be absent, in which case the check is skipped. The sound manager and photo
// camera get no such test in the other events and must exist when those fire.
void PlayerModelControl::EventCheckQuestDoneAnimation() {
    if (TargetIconManager* registry = TargetIconManager::Instance()) registry->CheckQuestTarget();
}

void PlayerModelControl::EventTurnOffButtonCameraMain() { CameraPhotoController::Instance()->TurnButton(false); }

void PlayerModelControl::EventTurnOnButtonCameraMain() { CameraPhotoController::Instance()->TurnButton(true); }

}  // namespace sq
