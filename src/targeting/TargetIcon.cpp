#include "targeting/TargetIcon.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/EventManager.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Haptics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/WidgetRect.h"

namespace sq {

namespace {
// A short tick on each lock: felt, not a buzz.
constexpr int kLockPulseMs = 15;
}  // namespace

void TargetIcon::Describe(TypeBuilder<TargetIcon>& t) {
    t.Field("_targetObject", &TargetIcon::_targetObject)
        .Field("_targetCamera", &TargetIcon::_targetCamera)
        .Field("_spriteNomal", &TargetIcon::_spriteNomal)
        .Field("_spriteLockOnCam", &TargetIcon::_spriteLockOnCam)
        .Field("_imageIcon", &TargetIcon::_imageIcon)
        .Field("_zoneLockOnCamX", &TargetIcon::_zoneLockOnCamX)
        .Field("_zoneLockOnCamY", &TargetIcon::_zoneLockOnCamY)
        .Field("_limitX", &TargetIcon::_limitX)
        .Field("_limitY", &TargetIcon::_limitY)
        .Field("_rectTransform", &TargetIcon::_rectTransform)
        .Field("_isLock", &TargetIcon::_isLock)
        .Field("_screenWidth", &TargetIcon::_screenWidth)
        .Field("_screenHeight", &TargetIcon::_screenHeight)
        .Field("_typeObjectarget", &TargetIcon::_typeObjectarget)
        .Validate([](const TargetIcon& i) -> std::optional<std::string> {
            if (!i.gameObject().GetComponent<WidgetRect>()) {
                return "a WidgetRect on the icon's own object (the icon is placed by its anchored position)";
            }
            if (i._imageIcon.missing()) return "_imageIcon naming the icon's own object (its Image shows the picture)";
            return std::nullopt;
        });
}

void TargetIcon::SettingTarget(TypeObjectTarget idQuest, float screenWidth, float screenHeight,
                               SceneObject* targetInput, float limitLockX, float limitLockY, Camera* cameraPhoto,
                               Callback<bool, TypeObjectTarget> effectCameraTargetConnect, Callback<bool> targetCam,
                               Callback<> actionAfterPhoto) {
    _targetObject = targetInput;
    _zoneLockOnCamX = limitLockX;
    _zoneLockOnCamY = limitLockY;
    _targetCamera = cameraPhoto;
    _iconAction = std::move(effectCameraTargetConnect);
    _screenWidth = screenWidth;
    _screenHeight = screenHeight;
    _typeObjectarget = idQuest;
    _targetCameraAction = std::move(targetCam);
    _actionAfterPhoto = std::move(actionAfterPhoto);
    FitScreen(screenWidth, screenHeight);
}

void TargetIcon::FitScreen(float screenWidth, float screenHeight) {
    _screenWidth = screenWidth;
    _screenHeight = screenHeight;
    const float limitLockX = _zoneLockOnCamX, limitLockY = _zoneLockOnCamY;
    // The lock rectangle around the canvas centre, rounded outwards to whole units.
    _limitX = Int2(static_cast<int32_t>(std::floor(screenWidth * 0.5f - limitLockX)),
                   static_cast<int32_t>(std::ceil(screenWidth * 0.5f + limitLockX)));
    _limitY = Int2(static_cast<int32_t>(std::floor(screenHeight * 0.5f - limitLockY)),
                   static_cast<int32_t>(std::ceil(screenHeight * 0.5f + limitLockY)));
}

Vec3 TargetIcon::CustomWorldToScreenPoint(Vec3 worldPosition) const {
    const Camera* cam = _targetCamera.get();
    if (!cam) return Vec3(0.f);
    const Vec3 v = cam->WorldToViewportPoint(worldPosition);
    return Vec3(v.x * _screenWidth, v.y * _screenHeight, v.z);
}

void TargetIcon::UpdateIcon() {
    SceneObject* target = _targetObject.get();
    if (!target) return;
    const Vec3 p = CustomWorldToScreenPoint(target->transform().position());
    const bool hasCamera = !_targetCamera.missing();
    // Written as a negated test so that a NaN depth also counts as behind. Without a camera the
    // projection is all zeros, and hasCamera keeps that from being read as a target on the
    // camera's plane.
    const bool behind = hasCamera && !(p.z > 0.f && std::isfinite(p.x) && std::isfinite(p.y));
    if (behind != behind_) {
        behind_ = behind;
        // During the reveal the picture stays off; DelayShowIcon applies behind_ itself when it
        // ends.
        if (!revealing_) _imageIcon->SetEnabled(!behind);
    }
    // On the photo camera's plane the projection means nothing (and may not be finite): the icon
    // stays where it was, and a point not in front of the camera never locks.
    if (hasCamera && (p.z == 0.f || !std::isfinite(p.x) || !std::isfinite(p.y))) {
        UpdateIcon(false);
        return;
    }
    WidgetRect& rect = *_rectTransform;
    rect.SetAnchoredPosition(Vec2(p.x, p.y));
    const Vec2 a = rect.anchoredPosition();
    bool locked = a.x >= static_cast<float>(_limitX.x) && a.x <= static_cast<float>(_limitX.y) &&
                  a.y >= static_cast<float>(_limitY.x) && a.y <= static_cast<float>(_limitY.y);
    // Behind the camera the point is mirrored through the centre: shown, but never locked.
    if (hasCamera && p.z < 0.f) locked = false;
    UpdateIcon(locked);
}

void TargetIcon::UpdateIcon(bool controllInput) {
    if (controllInput == _isLock) return;
    _isLock = controllInput;
    // A lock is felt as well as seen, where the phone can vibrate.
    if (controllInput) Haptics::Pulse(kLockPulseMs);
    if (_iconAction) _iconAction(controllInput, _typeObjectarget);
    if (_targetCameraAction) _targetCameraAction(controllInput);
    _imageIcon->sprite = controllInput ? _spriteLockOnCam : _spriteNomal;
}

Routine TargetIcon::DelayShowIcon() {
    revealing_ = true;
    _imageIcon->SetEnabled(false);
    UpdateIcon();
    co_await WaitEndOfFrame{};
    revealing_ = false;
    _imageIcon->SetEnabled(!behind_);
}

void TargetIcon::ActiveActionAfterPhoto(TypeObjectTarget typeObjectTarget) {
    if (typeObjectTarget != _typeObjectarget) return;
    // Cleared before the call, so a reaction that raises the event again cannot run twice.
    const Callback<> action = std::move(_actionAfterPhoto);
    _actionAfterPhoto = Callback<>();
    if (action) action();
}

void TargetIcon::OnShown() {
    // Must come before the routine starts, since UpdateIcon dereferences this rectangle without a
    // check.
    _rectTransform = GetComponent<WidgetRect>();
    _imageIcon->sprite = _spriteNomal;
    // Reset directly and not through UpdateIcon, so no lock callback runs; the next placement
    // reports a lock afresh if the target is in the zone.
    _isLock = false;
    StartRoutine(DelayShowIcon());
}

void TargetIcon::OnHidden() {
    if (_targetCameraAction) _targetCameraAction(false);
}

void TargetIcon::OnFirstFrame() {
    if (EventManager* hub = EventManager::Instance()) {
        hub->AddEventActiveActionAfterPhoto(
            EventActiveActionAfterPhoto::Bind(this, &TargetIcon::ActiveActionAfterPhoto));
    }
}

void TargetIcon::OnDestroyed() {
    if (EventManager* hub = EventManager::Existing()) {
        hub->RemoveEventActiveActionAfterPhoto(
            EventActiveActionAfterPhoto::Bind(this, &TargetIcon::ActiveActionAfterPhoto));
    }
}

void TargetIcon::OnLateUpdate() { UpdateIcon(); }

}  // namespace sq
