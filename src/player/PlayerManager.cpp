#include "player/PlayerManager.h"

#include <algorithm>
#include <string>

#include "camera/CameraPhotoController.h"
#include "core/SoundManager.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Haptics.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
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
        .Field("_buttonContinuePhoto", &PlayerManager::_buttonContinuePhoto)
        .Field("_buttonExitPhoto", &PlayerManager::_buttonExitPhoto)
        .Field("_afterShotButtonsReady", &PlayerManager::buttonsReady_)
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

void PlayerManager::OnLateUpdate() {
    // The photo camera takes neither continue nor the lowering toggle until its photo sequence
    // has ended (3.2 s after the shutter), although the show-photo clip brings both buttons up
    // earlier; until then they are shown as waiting and take no press.
    const CameraPhotoController* camera = _cameraPhotoController.get();
    const bool ready = !camera || camera->canPhoto();
    if (ready != buttonsReady_) SetAfterShotButtonsReady(ready);
}

void PlayerManager::SetAfterShotButtonsReady(bool ready) {
    buttonsReady_ = ready;
    for (Button* b : {_buttonContinuePhoto.get(), _buttonExitPhoto.get()}) {
        if (!b) continue;
        b->interactable = ready;
        SetWaitingLook(*b, !ready);
    }
}

void PlayerManager::SetWaitingLook(Button& button, bool waiting) {
    if (waiting) {
        for (Graphic* g : button.gameObject().GetComponentsInChildren<Graphic>(true)) {
            const bool known = std::any_of(dimmed_.begin(), dimmed_.end(),
                                           [g](const Dimmed& d) { return d.graphic.get() == g; });
            if (known) continue;
            Color dim = g->color;
            dim.a *= kWaitingAlpha;
            dimmed_.push_back(Dimmed{Ref<Graphic>(g), g->color, dim});
            g->color = dim;
        }
        return;
    }
    const SceneObject* root = &button.gameObject();
    auto belongs = [root](const Graphic* g) {
        for (const SceneObject* o = &g->gameObject(); o; o = o->parent()) {
            if (o == root) return true;
        }
        return false;
    };
    std::vector<Dimmed> kept;
    for (Dimmed& d : dimmed_) {
        Graphic* g = d.graphic.get();
        if (!g) continue;
        if (!belongs(g)) {
            kept.push_back(d);
            continue;
        }
        // Give the colour back only where nothing else changed it meanwhile (a tween, a press).
        if (g->color == d.dimmed) g->color = d.rest;
    }
    dimmed_ = std::move(kept);
}

void PlayerManager::ContinueCallback() {
    _playerModelControl->EndShowPictureAndContinuePhoto();
    _isShowPhoto = false;
    _playerController->ActivePlayerController();
}

}  // namespace sq
