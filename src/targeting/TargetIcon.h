#pragma once
#include <memory>
#include <utility>

#include "core/TypeObjectTarget.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"
#include "platform/ui/Sprite.h"

namespace sq {

class Camera;
class Image;
class WidgetRect;

/// The marker drawn over one target in the photo view. The registry clones and configures one
/// per target; after all per-frame updates it maps the target through the photo camera onto the
/// canvas, decides whether it lies in the central lock zone (bounds inclusive), swaps between
/// the normal and the locked picture, and reports each lock change to the registry's tally and
/// to the target's owner. It also runs the owner's one-shot reaction to a successful photo.
class TargetIcon : public Component {
public:
    static constexpr const char* kTypeName = "TargetIcon";
    static void Describe(TypeBuilder<TargetIcon>& t);

    /// Called once by the registry right after cloning: what to follow, through which camera, the
    /// canvas size and the lock zone's half sizes (canvas units), and whom to tell about locks.
    /// `idQuest` is the target's kind.
    /// The canvas changed size: maps to the new size and moves the lock rectangle with its centre.
    void FitScreen(float screenWidth, float screenHeight);
    void SettingTarget(TypeObjectTarget idQuest, float screenWidth, float screenHeight, SceneObject* targetInput,
                       float limitLockX, float limitLockY, Camera* cameraPhoto,
                       Callback<bool, TypeObjectTarget> effectCameraTargetConnect, Callback<bool> targetCam,
                       Callback<> actionAfterPhoto);
    /// A world point in canvas units from the canvas's bottom-left, z = depth in front of the photo
    /// camera; (0, 0, 0) without a camera. No depth test.
    Vec3 CustomWorldToScreenPoint(Vec3 worldPosition) const;
    /// Hub event after a successful photo: runs the owner's reaction once if the kind is this
    /// icon's.
    void ActiveActionAfterPhoto(TypeObjectTarget typeObjectTarget);

    /// The normal and the locked picture (scene fields; code that builds icons may set them).
    void SetSprites(std::shared_ptr<Sprite> normal, std::shared_ptr<Sprite> locked) {
        _spriteNomal = std::move(normal);
        _spriteLockOnCam = std::move(locked);
    }
    const std::shared_ptr<Sprite>& spriteNomal() const { return _spriteNomal; }
    const std::shared_ptr<Sprite>& spriteLockOnCam() const { return _spriteLockOnCam; }
    bool isLock() const { return _isLock; }
    Int2 limitX() const { return _limitX; }
    Int2 limitY() const { return _limitY; }
    TypeObjectTarget typeObjectTarget() const { return _typeObjectarget; }
    SceneObject* targetObject() const { return _targetObject.get(); }
    Camera* targetCamera() const { return _targetCamera.get(); }
    bool hasActionAfterPhoto() const { return static_cast<bool>(_actionAfterPhoto); }

    void OnShown() override;
    void OnHidden() override;
    void OnFirstFrame() override;
    void OnLateUpdate() override;
    void OnDestroyed() override;

private:
    /// Places the icon over its target and settles the lock.
    void UpdateIcon();
    /// The lock transition: only a change calls back and swaps the picture.
    void UpdateIcon(bool controllInput);
    /// A freshly shown icon is drawn only once it has been placed.
    Routine DelayShowIcon();

    Ref<SceneObject> _targetObject;
    Ref<Camera> _targetCamera;
    std::shared_ptr<Sprite> _spriteNomal;
    std::shared_ptr<Sprite> _spriteLockOnCam;
    Ref<Image> _imageIcon;
    float _zoneLockOnCamX = 0.f;
    float _zoneLockOnCamY = 0.f;
    Int2 _limitX{0};
    Int2 _limitY{0};
    Ref<WidgetRect> _rectTransform;
    bool _isLock = false;
    Callback<bool, TypeObjectTarget> _iconAction;
    Callback<bool> _targetCameraAction;
    Callback<> _actionAfterPhoto;
    float _screenWidth = 0.f;
    float _screenHeight = 0.f;
    TypeObjectTarget _typeObjectarget = TypeObjectTarget::girl;
    // The target is on or behind the photo camera's plane: the icon is kept but not drawn (its
    // mirrored place on screen would point at nothing the player sees).
    bool behind_ = false;
    bool revealing_ = false;  // a fresh icon waits for the end of its first frame
};

}  // namespace sq
