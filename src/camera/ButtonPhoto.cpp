#include "camera/ButtonPhoto.h"

#include "core/EventManager.h"
#include "platform/core/FieldJson.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"

namespace sq {
namespace {

// The border swells by this much of its scale at the height of each pulse.
constexpr float kBorderPulseGrowth = 0.1f;

}  // namespace

void ButtonPhoto::Describe(TypeBuilder<ButtonPhoto>& t) {
    t.Field("_imageButton", &ButtonPhoto::_imageButton)
        .Field("_imageBorder", &ButtonPhoto::_imageBorder)
        .Field("_duration", &ButtonPhoto::_duration)
        .Field("_targetTrue", &ButtonPhoto::_targetTrue)
        .Operation("TargetDone", &ButtonPhoto::TargetDone);
}

void ButtonPhoto::TargetDone(bool isTarget) {
    if (isTarget == _targetTrue) return;
    _targetTrue = isTarget;
    SceneObject& border = *_imageBorder;
    Image& image = *_imageButton;
    Tweens::Kill(border);
    Tweens::Kill(image.gameObject());
    if (!isTarget) {
        ReturnToRest();
        return;
    }
    // A loop count of -1 never finishes by itself, so the pulse runs until Kill. A border at scale
    // 1 swings between 1 and 1.1.
    Tweens::Color(image, kColorRed, _duration).SetLoops(-1, LoopType::Yoyo);
    Tweens::Scale(border, border.transform().localScale() + Vec3(kBorderPulseGrowth), _duration)
        .SetLoops(-1, LoopType::Yoyo);
}

void ButtonPhoto::ReturnToRest() {
    Tweens::Color(*_imageButton, kColorWhite, _duration);
    Tweens::Scale(*_imageBorder, Vec3(1.f), _duration);
}

void ButtonPhoto::OnFirstFrame() {
    if (EventManager* hub = EventManager::Instance()) {
        hub->AddEventTargetObjectQuest(EventTargetObjectQuest::Bind(this, &ButtonPhoto::TargetDone));
    }
}

void ButtonPhoto::OnHidden() {
    Tweens::Kill(*_imageBorder);
    Tweens::Kill(_imageButton->gameObject());
    ReturnToRest();
    // With the flag cleared, the next TargetDone(true) restarts the pulse instead of returning
    // early.
    _targetTrue = false;
}

void ButtonPhoto::OnDestroyed() {
    if (EventManager* hub = EventManager::Existing()) {
        hub->RemoveEventTargetObjectQuest(EventTargetObjectQuest::Bind(this, &ButtonPhoto::TargetDone));
    }
}

}  // namespace sq
