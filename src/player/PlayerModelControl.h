#pragma once
#include <cstdint>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class PlayerManager;

/// The player's animated model that holds the camera: plays the photo states when the hub asks,
/// and receives the clips' events that show and hide the camera controls, the printed photo in
/// the character's hands and its sound, and that ask the target registry for the verdict. It sits
/// on the Animator's object, since clip events call operations of that object's components.
class PlayerModelControl : public Component {
public:
    static constexpr const char* kTypeName = "PlayerModelControl";
    /// Fields by their scene names; every public operation and animation event by name.
    static void Describe(TypeBuilder<PlayerModelControl>& t);

    /// The printed photo held in the character's hands.
    Ref<SceneObject> photo{"photo"};
    /// State ids, from the state names: standing with the camera down.
    int32_t stringAnimationIdle = Animator::StringToHash("Idle");
    /// Raise the camera.
    int32_t stringAnimationQuayDoc = Animator::StringToHash("QuayDoc");
    /// Go on photographing after a shown photo.
    int32_t stringAnimationContinuePhoto = Animator::StringToHash("ContinuePhoto");
    /// Holding the camera up.
    int32_t stringAnimationIdleTamAnh = Animator::StringToHash("Idle_TamAnh");
    /// Show the taken photo.
    int32_t stringAnimationShowTamAnh = Animator::StringToHash("ThuMayVeIdle");
    /// Lower the camera.
    int32_t stringAnimationCamDocToIdle = Animator::StringToHash("CamDocToIdle");
    /// Lower the camera while a photo is shown.
    int32_t stringAnimationCancelContinuePhoto = Animator::StringToHash("CancelContinuePhoto");
    /// The show-photo state has been played and not left yet.
    bool isShowPhoto = false;

    /// True: plays the raise. False: plays the lowering, with the photo if one is shown.
    void TurnCameRa(bool isTurnOn);
    /// Plays the show-photo state.
    void ShowPhoto();
    /// Plays the continue state and leaves the shown photo.
    void EndShowPictureAndContinuePhoto();
    /// Plays the continue state.
    void ContinuePhotoAnimation();
    /// Plays the lowering state.
    void PlayCamDocToIdleCam();
    /// Hides the printed photo.
    void TakePhoto();
    /// Shows the continue and exit buttons.
    void EventTurnOnButtonCameraContinueMain();

private:
    void PlayAnimationIdle();
    void PlayAnimationQuayDoc();
    void PlayAnimationIdleTamAnh();
    void PlayAnimationContinuePhoto();
    void PlayAnimationCamDocToIdle();
    void PlayAnimationShowTamAnh();
    void PlayAnimationCancelContinuePhoto();

    // Animation events.
    void ShowPictureObjectOnAnimation();
    void EventEndShowImageAnimation();
    void TurnOnCameraButton();
    void TurnOffCameraButton();
    void PlaySoundGetPictureOutAnimation();
    void EventCheckQuestDoneAnimation();
    void EventTurnOffButtonCameraMain();
    void EventTurnOnButtonCameraMain();

    Ref<PlayerManager> _playerManager{"_playerManager"};
    Ref<Animator> _animatorPlayer{"_animatorPlayer"};
};

}  // namespace sq
