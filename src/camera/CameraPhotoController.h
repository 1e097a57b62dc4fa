#pragma once
// The photo camera: camera mode (raise and lower, with the overlay, buttons and target interface
// that belong to it), the zoom slider with its timed linear change of the field of view, and the
// photo sequence that captures the photo camera's render texture, shows it as a still, crops the
// photo frame out of it and puts the crop on the in-world picture.
#include <cstdint>
#include <memory>

#include "platform/core/RoutineHandleField.h"
#include "platform/core/Singleton.h"
#include "platform/core/Callback.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"
#include "platform/render/RenderFields.h"
#include "platform/ui/Sprite.h"

namespace sq {

class Camera;
class Canvas;
class GraphicRaycaster;
class Image;
class PhotoOutPut;
class RawImage;
class RenderTexture;
class ScreenCamera;
class Slider;
class Texture2D;
class WidgetRect;

/// The photo camera (a singleton that registers through the lookup on first access).
class CameraPhotoController : public Singleton<CameraPhotoController> {
public:
    static constexpr const char* kTypeName = "CameraPhotoController";
    static void Describe(TypeBuilder<CameraPhotoController>& t);

    /// Seconds (real time) from the shutter to the capture, the still, the hand-over to the
    /// player hub and the return to the live view.
    static constexpr float kCaptureDelay = 0.1f;
    static constexpr float kStillDelay = 0.1f;
    static constexpr float kShowPhotoDelay = 1.f;
    static constexpr float kLiveViewDelay = 2.f;
    /// The flash: one half-pulse to full alpha (seconds of game time), there and back once.
    static constexpr float kFlashHalfSeconds = 0.05f;
    static constexpr int kFlashLoops = 2;
    /// Pixels per unit of the captured picture's sprite.
    static constexpr float kPhotoPixelsPerUnit = 100.f;

    /// The block of the captured picture that a photo frame covers, in picture pixels.
    struct CropBlock {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const CropBlock&) const = default;
    };
    /// The centred block that a frame zone of `zoneSize` UI units covers on a `picture` of the
    /// live view drawn at 1 / `ratio` of the canvas: floor(zone / ratio), clamped to 1 pixel and
    /// to the picture (a zone larger than the picture takes all of it), centred by integer halves.
    static CropBlock ComputeCropBlock(Vec2 zoneSize, int ratio, Int2 picture);

    /// The camera that is zoomed and whose render texture is captured.
    Ref<Camera> _cameraPhoto{"_cameraPhoto"};
    /// The zoom slider; its value is a field of view in degrees.
    Ref<Slider> _fieldOfViewSlider{"_fieldOfViewSlider"};
    /// Shows the live render texture; sized to the canvas on the first frame.
    Ref<RawImage> rawImage{"rawImage"};
    /// Seconds one zoom change takes (a duration, not a speed).
    float changeSpeed = 2.f;

    /// Zoom ratio: field of view / `_minValueZoom` (smaller when zoomed in).
    float GetValueScaleZoom() const { return _valueScaleZoom; }
    /// Camera mode is on.
    bool isTurnOn() const { return _isTurnOn; }
    /// No photo is being taken.
    bool canPhoto() const { return _canPhoto; }
    /// The field of view every raise starts from (the photo camera's at creation).
    float defaultValueZoom() const { return _defaultValueZoom; }
    /// The render texture the photo camera draws into (made on the first frame).
    const std::shared_ptr<RenderTexture>& renderTexture() const { return _renderTexture; }
    /// The latest full captured picture (none before the first photo).
    const std::shared_ptr<Sprite>& spriteLoad() const { return _spriteLoad; }
    /// The latest cropped picture (none before the first photo).
    const std::shared_ptr<Texture2D>& spriteTexture() const { return _spriteTexture; }

    /// Raises camera mode, or lowers it (then runs the callback, if set). Refused while a photo
    /// is being taken: nothing happens and the callback does not run.
    void TurnCamera(const Callback<>& actionActiveControllAfterPhoto);
    /// Shows or hides the targeting overlay and the icon layer.
    void TurnUITarget(bool turn);
    /// Shows or hides the camera-mode controls.
    void TurnButtonCamera(bool turnOn);
    /// Shows or hides the exit button.
    void TurnButton(bool turnOn);
    /// Shows the continue and exit buttons.
    void TurnButtonContinueCamera();
    /// Starts a photo (refused while one is taken); the callback runs once the still has been
    /// shown for a second.
    void TakePhoto(const Callback<>& actionShowPhoto);
    /// Leaves the shown photo and runs the callback, unless a photo is still being taken.
    void ContinuePhoto(const Callback<>& actionHidePhoto);
    /// The zoom slider's value changed: start a new transition to it.
    void OnSliderValueChanged(float newValue);

    /// Takes the default zoom from the photo camera; accepts photos.
    void OnCreate() override;
    /// Sizes the live view and its render texture, attaches the slider, starts in walking mode.
    void OnFirstFrame() override;
    /// After a resized window or a turned phone: sizes the live view and its target again.
    void OnUpdate() override;

private:
    unsigned fittedRevision_ = 0;  // the screen the live view was last sized for
    void InitImage();
    void SetUpCam();
    Routine LerpFieldOfView(float target);
    void FlashEffect();
    Routine PhotoGraph(Callback<> actionShowPhoto);
    void ShowPhoto();
    std::shared_ptr<Texture2D> toTexture2D(RenderTexture& rTex, Int2 size);
    void ConvertImageToPicture();
    int ReduceRatio() const;

    float _valueScaleZoom = 0.f;
    Ref<Image> _imageCamera{"_imageCamera"};
    Ref<WidgetRect> _imageCameraZoneShowOnPicture{"_imageCameraZoneShowOnPicture"};
    int32_t _reduceSizeRenderTextureRation = 3;
    std::shared_ptr<RenderTexture> _renderTexture;
    Ref<ScreenCamera> _screenCamera{"_screenCamera"};
    float _maxValueZoom = 20.f;
    float _defaultValueZoom = 0.f;
    float _minValueZoom = 100.f;
    Ref<GraphicRaycaster> _graphicRaycaster{"_graphicRaycaster"};
    bool _canPhoto = true;
    RoutineHandle changeValueSmooth;
    float targetFieldOfView = 0.f;
    bool _isTurnOn = false;
    RoutineHandle takePhotoTime;
    std::shared_ptr<Sprite> _spriteLoad;
    std::shared_ptr<Texture2D> _spriteTexture;
    Ref<Canvas> _canvas{"_canvas"};
    float canvasWidth = 0.f;
    float canvasHeight = 0.f;
    Ref<SceneObject> _imageGray{"_imageGray"};
    Ref<SceneObject> _buttonContinuePhoto{"_buttonContinuePhoto"};
    Ref<SceneObject> _buttonExitPhoto{"_buttonExitPhoto"};
    Ref<SceneObject> _targetUI{"_targetUI"};
    Ref<SceneObject> _iconManagerPos{"_iconManagerPos"};
    Ref<PhotoOutPut> _photoOutPut{"_photoOutPut"};
    // "_UICamera" in scene files (a leading underscore and capital is reserved in C++).
    Ref<SceneObject> UICamera_{"_UICamera"};
    Ref<Image> _imageFlashEffect{"_imageFlashEffect"};
};

}  // namespace sq
