#include "camera/CameraPhotoController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "camera/PhotoOutPut.h"
#include "camera/ScreenCamera.h"
#include "core/EventManager.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Capture.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/WidgetRect.h"
#include "targeting/TargetIconManager.h"

namespace sq {
namespace {

// The widget rectangle of a widget the scene wires by its graphic.
WidgetRect& RectOf(Component& widget, const char* field) {
    // A widget without a rectangle is reported here under its field name, rather than failing
    // later as a null dereference.
    WidgetRect* r = widget.GetComponent<WidgetRect>();
    if (!r) throw MissingReferenceError(std::string(field) + "'s WidgetRect");
    return *r;
}

// One side of the crop block: whole picture pixels, at least one, at most the picture's side.
int BlockSide(float units, int ratio, int pictureSide) {
    // The bounds are tested on the float, before the cast, because converting a float outside
    // int's range is undefined. At ratio 3, 500 units give 166 pixels, while 2 units give 0, which
    // is raised to 1.
    const float side = std::floor(units / static_cast<float>(ratio));
    if (!(side >= 1.f)) return 1;  // also NaN
    if (side >= static_cast<float>(pictureSide)) return pictureSide;
    return static_cast<int>(side);
}

}  // namespace

void CameraPhotoController::Describe(TypeBuilder<CameraPhotoController>& t) {
    using C = CameraPhotoController;
    t.Field("_cameraPhoto", &C::_cameraPhoto)
        .Field("_valueScaleZoom", &C::_valueScaleZoom)
        .Field("_imageCamera", &C::_imageCamera)
        .Field("_imageCameraZoneShowOnPicture", &C::_imageCameraZoneShowOnPicture)
        .Field("_reduceSizeRenderTextureRation", &C::_reduceSizeRenderTextureRation)
        .Field("_renderTexture", &C::_renderTexture)
        .Field("_screenCamera", &C::_screenCamera)
        .Field("_fieldOfViewSlider", &C::_fieldOfViewSlider)
        .Field("_maxValueZoom", &C::_maxValueZoom)
        .Field("_defaultValueZoom", &C::_defaultValueZoom)
        .Field("_minValueZoom", &C::_minValueZoom)
        .Field("_graphicRaycaster", &C::_graphicRaycaster)
        .Field("rawImage", &C::rawImage)
        .Field("_canPhoto", &C::_canPhoto)
        .Field("changeValueSmooth", &C::changeValueSmooth)
        .Field("changeSpeed", &C::changeSpeed)
        .Field("targetFieldOfView", &C::targetFieldOfView)
        .Field("_isTurnOn", &C::_isTurnOn)
        .Field("takePhotoTime", &C::takePhotoTime)
        .Field("_spriteLoad", &C::_spriteLoad)
        .Field("_spriteTexture", &C::_spriteTexture)
        .Field("_canvas", &C::_canvas)
        .Field("canvasWidth", &C::canvasWidth)
        .Field("canvasHeight", &C::canvasHeight)
        .Field("_imageGray", &C::_imageGray)
        .Field("_buttonContinuePhoto", &C::_buttonContinuePhoto)
        .Field("_buttonExitPhoto", &C::_buttonExitPhoto)
        .Field("_targetUI", &C::_targetUI)
        .Field("_iconManagerPos", &C::_iconManagerPos)
        .Field("_photoOutPut", &C::_photoOutPut)
        .Field("_UICamera", &C::UICamera_)
        .Field("_imageFlashEffect", &C::_imageFlashEffect)
        // The player model's animation events and scene buttons may call these by name.
        .Operation("TurnUITarget", &C::TurnUITarget)
        .Operation("TurnButtonCamera", &C::TurnButtonCamera)
        .Operation("TurnButton", &C::TurnButton)
        .Operation("TurnButtonContinueCamera", &C::TurnButtonContinueCamera)
        .Validate([](const C& c) -> std::optional<std::string> {
            // The zoom ratio divides by the weakest zoom.
            if (!(c._minValueZoom > 0.f)) return "a _minValueZoom above 0 degrees (the widest field of view)";
            // The names run opposite to the degrees: more zoom means a smaller angle, so the
            // defaults of 20 and 100 pass. Written as !(x > 0), the test rejects NaN too.
            if (!(c._maxValueZoom > 0.f) || c._maxValueZoom > c._minValueZoom) {
                return "0 < _maxValueZoom <= _minValueZoom (the narrowest field of view, degrees)";
            }
            return std::nullopt;
        })
        .Validate([](const C& c) -> std::optional<std::string> {
            // What the scene editor fills in: the slider spans the zoom range.
            const Slider* s = c._fieldOfViewSlider.get();
            // A missing slider passes, since this check concerns only the range. The comparison is
            // exact, so the slider must hold the very same floats as the two fields.
            if (!s || (s->minValue == c._maxValueZoom && s->maxValue == c._minValueZoom)) return std::nullopt;
            return "the _fieldOfViewSlider's minValue = _maxValueZoom (" + std::to_string(c._maxValueZoom) +
                   ") and maxValue = _minValueZoom (" + std::to_string(c._minValueZoom) + ")";
        });
}

CameraPhotoController::CropBlock CameraPhotoController::ComputeCropBlock(Vec2 zoneSize, int ratio, Int2 picture) {
    const int r = std::max(1, ratio);
    const int pw = std::max(1, picture.x), ph = std::max(1, picture.y);
    CropBlock b;
    // A 500 by 300 zone at ratio 3 on a 640 by 360 picture gives 166 by 100 pixels, at x = 320 -
    // 83 = 237 and y = 180 - 50 = 130. Because BlockSide caps each side at the picture's, the
    // corner is never negative and the block stays inside the picture.
    b.width = BlockSide(zoneSize.x, r, pw);
    b.height = BlockSide(zoneSize.y, r, ph);
    b.x = pw / 2 - b.width / 2;
    b.y = ph / 2 - b.height / 2;
    return b;
}

int CameraPhotoController::ReduceRatio() const {
    // Below 1 would divide by zero or make the live view larger than the screen.
    const int ratio = std::max(1, _reduceSizeRenderTextureRation);
    // A very tall or wide screen (a 64x2950 window measures 1080 x 49781 canvas units) would ask
    // for a live view larger than a GL can make; every GL ES 3 makes 2048 pixels a side.
    constexpr float kMaxLiveViewSidePx = 2048.f;
    const float longest = std::min(std::max(canvasWidth, canvasHeight), 1e9f);
    if (!(longest > kMaxLiveViewSidePx)) return ratio;
    return std::max(ratio, static_cast<int>(std::ceil(longest / kMaxLiveViewSidePx)));
}

// Reads the camera's field of view before SetUpCam or the slider changes it; SetUpCam restores
// this value on each raise.
void CameraPhotoController::OnCreate() {
    // One made by the lookup has no camera yet; it keeps the default until a scene sets one.
    if (Camera* cam = _cameraPhoto.get()) _defaultValueZoom = cam->fieldOfView;
    _canPhoto = true;
}

void CameraPhotoController::OnFirstFrame() {
    InitImage();
    _fieldOfViewSlider->SetValue(_cameraPhoto->fieldOfView);
    // Attached after the first SetValue, so that initial value cannot start a zoom transition
    // through this listener.
    _fieldOfViewSlider->onValueChanged.Add(Callback<float>::Bind(this, &CameraPhotoController::OnSliderValueChanged));
    _isTurnOn = false;
    _buttonContinuePhoto->SetActive(false);
    SetUpCam();
    TurnUITarget(false);
    UICamera_->SetActive(false);
    _imageGray->SetActive(true);
}

void CameraPhotoController::OnUpdate() {
    if (fittedRevision_ != Screen::revision()) InitImage();
}

void CameraPhotoController::InitImage() {
    fittedRevision_ = Screen::revision();
    const WidgetRect* canvasRect = _canvas->rectTransform();
    const Vec2 size = canvasRect ? Vec2(canvasRect->rect().width, canvasRect->rect().height) : _canvas->size();
    canvasWidth = size.x;
    canvasHeight = size.y;
    for (WidgetRect* r : {&RectOf(*rawImage, "rawImage"), &RectOf(*_imageCamera, "_imageCamera")}) {
        r->SetSizeWithCurrentAnchors(0, canvasWidth);
        r->SetSizeWithCurrentAnchors(1, canvasHeight);
    }
    // Truncate first, then divide as integers: a 100.9-unit canvas at ratio 3 gives 33 pixels.
    // At least one pixel, however small the canvas.
    const int ratio = ReduceRatio();
    const int w = std::max(1, static_cast<int>(canvasWidth) / ratio);
    const int h = std::max(1, static_cast<int>(canvasHeight) / ratio);
    if (!_renderTexture || _renderTexture->width() != w || _renderTexture->height() != h) {
        _renderTexture = std::make_shared<RenderTexture>(w, h);
    }
    _cameraPhoto->targetTexture = _renderTexture;
    rawImage->SetTexture(_renderTexture);
}

void CameraPhotoController::SetUpCam() {
    // The camera is set before the slider: if the slider notifies, the transition it starts runs
    // from the default to the default and the view does not move.
    _cameraPhoto->fieldOfView = _defaultValueZoom;
    _fieldOfViewSlider->SetValue(_defaultValueZoom);
    _buttonContinuePhoto->SetActive(false);
}

void CameraPhotoController::TurnCamera(const Callback<>& actionActiveControllAfterPhoto) {
    // Tested before the toggle, so a refused call leaves _isTurnOn as it was.
    if (takePhotoTime.Running()) return;
    _isTurnOn = !_isTurnOn;
    _buttonContinuePhoto->SetActive(false);
    if (!_isTurnOn) {
        _imageGray->SetActive(true);
        _buttonContinuePhoto->SetActive(false);
        // The callback already sees isTurnOn() as false. The overlay is hidden after it, and so
        // ends up hidden even if the callback shows it.
        if (actionActiveControllAfterPhoto) actionActiveControllAfterPhoto();
        TurnUITarget(false);
        return;
    }
    SetUpCam();
    _imageGray->SetActive(false);
    if (TargetIconManager* registry = TargetIconManager::Instance()) registry->ResetIconTargetStartPhoto();
    // SetUpCam has just reset the camera, so this is the ratio of the default zoom: 60 degrees
    // against a _minValueZoom of 100 gives 0.6.
    _valueScaleZoom = _cameraPhoto->fieldOfView / _minValueZoom;
}

void CameraPhotoController::TurnUITarget(bool turn) {
    _targetUI->SetActive(turn);
    _iconManagerPos->SetActive(turn);
}

void CameraPhotoController::TurnButtonCamera(bool turnOn) { UICamera_->SetActive(turnOn); }

void CameraPhotoController::TurnButton(bool turnOn) { _buttonExitPhoto->SetActive(turnOn); }

void CameraPhotoController::TurnButtonContinueCamera() {
    // PhotoGraph hides the exit button, so it has to be shown again together with the continue
    // button.
    _buttonContinuePhoto->SetActive(true);
    _buttonExitPhoto->SetActive(true);
}

void CameraPhotoController::OnSliderValueChanged(float newValue) {
    targetFieldOfView = newValue;
    // Two transitions at once would both write the field of view. The new one starts from the
    // camera's present angle, so a change halfway through causes no jump.
    if (changeValueSmooth) StopRoutine(changeValueSmooth);
    changeValueSmooth = StartRoutine(LerpFieldOfView(targetFieldOfView));
    // Taken from the slider, not the camera, so the ratio shows the new zoom at once while the
    // view is still moving.
    _valueScaleZoom = _fieldOfViewSlider->value() / _minValueZoom;
}

Routine CameraPhotoController::LerpFieldOfView(float target) {
    const float start = _cameraPhoto->fieldOfView;
    float elapsed = 0.f;
    // Linear in game time over a whole `changeSpeed` from the latest change; the first step runs
    // inside the slider notification.
    while (elapsed < changeSpeed) {
        // From 60 to 40 degrees with changeSpeed 2, half a second in gives 60 - 20 * 0.25 = 55.
        elapsed += scene().time().deltaTime();
        _cameraPhoto->fieldOfView = start + (target - start) * Clamp(elapsed / changeSpeed, 0.f, 1.f);
        co_await WaitNextFrame{};
    }
    // Lands exactly on the target, and is the only step when changeSpeed is zero or negative.
    _cameraPhoto->fieldOfView = target;
}

void CameraPhotoController::TakePhoto(const Callback<>& actionShowPhoto) {
    if (!_canPhoto) return;
    if (takePhotoTime) StopRoutine(takePhotoTime);
    UICamera_->SetActive(false);
    FlashEffect();
    takePhotoTime = StartRoutine(PhotoGraph(actionShowPhoto));
}

void CameraPhotoController::ContinuePhoto(const Callback<>& actionHidePhoto) {
    if (!_canPhoto) return;
    // Hidden before the callback, so a callback that shows the button again has the last word.
    _buttonContinuePhoto->SetActive(false);
    if (actionHidePhoto) actionHidePhoto();
}

void CameraPhotoController::FlashEffect() {
    Image& flash = *_imageFlashEffect;
    Tweens::Kill(flash.gameObject());
    // Two yoyo loops of 0.05 s take alpha up to 1 and back down.
    Tweens::Alpha(flash, 1.f, kFlashHalfSeconds).SetLoops(kFlashLoops, LoopType::Yoyo).SetEase(Ease::OutExpo);
}

// Counted from the shutter, the capture comes at about 0.1 s, EndPhoto at 0.2 s, the callback at
// 1.2 s and the live view at 3.2 s. The callback is taken by value so that the coroutine owns it
// across these waits.
Routine CameraPhotoController::PhotoGraph(Callback<> actionShowPhoto) {
    // Real-time waits: a paused or slowed game must not hold the photo sequence up.
    TurnUITarget(false);
    _canPhoto = false;
    _graphicRaycaster->ignoreReversedGraphics = false;
    _screenCamera->StartPhoto();
    _buttonExitPhoto->SetActive(false);
    co_await WaitRealSeconds{kCaptureDelay};

    EventManager::Instance()->ActiveEventPhoto();
    // These three calls depend on their order: ShowPhoto fills _spriteLoad, ConvertImageToPicture
    // crops that into _spriteTexture, and only then is there a new crop to hand on.
    ShowPhoto();
    ConvertImageToPicture();
    _photoOutPut->ShowPhoto(_spriteTexture);
    co_await WaitRealSeconds{kStillDelay};

    _screenCamera->EndPhoto();
    co_await WaitRealSeconds{kShowPhotoDelay};

    if (actionShowPhoto) actionShowPhoto();
    co_await WaitRealSeconds{kLiveViewDelay};

    _screenCamera->NextPhoto();
    _graphicRaycaster->ignoreReversedGraphics = true;
    // Both locks open only at the end: the empty handle lets TurnCamera through, and _canPhoto
    // lets TakePhoto and ContinuePhoto through.
    takePhotoTime = RoutineHandle();
    _canPhoto = true;
}

void CameraPhotoController::ShowPhoto() {
    if (!_renderTexture) throw std::logic_error("the photo camera took a photo before its first frame");
    // The camera's current target is what the player sees; the scene may have pointed it elsewhere.
    RenderTexture& source = _cameraPhoto->targetTexture ? *_cameraPhoto->targetTexture : *_renderTexture;
    // The size comes from _renderTexture even when another texture is the source, which keeps the
    // picture at the scale the crop assumes.
    const int w = _renderTexture->width(), h = _renderTexture->height();
    _spriteLoad = Sprite::Create(toTexture2D(source, Int2(w, h)),
                                 Rect(0.f, 0.f, static_cast<float>(w), static_cast<float>(h)), Vec2(0.5f),
                                 kPhotoPixelsPerUnit);
    _imageCamera->sprite = _spriteLoad;
}

std::shared_ptr<Texture2D> CameraPhotoController::toTexture2D(RenderTexture& rTex, Int2 size) {
    return ReadRenderTexture(rTex, size);
}

void CameraPhotoController::ConvertImageToPicture() {
    // The zone is in UI units and the picture in reduced pixels. The crop fits only if it uses the
    // ratio that sized the texture, so both places call ReduceRatio.
    const Rect zone = _imageCameraZoneShowOnPicture->rect();
    const Texture2D& picture = *_spriteLoad->texture();
    const CropBlock b =
        ComputeCropBlock(Vec2(zone.width, zone.height), ReduceRatio(), Int2(picture.width(), picture.height()));
    _spriteTexture = CopyBlock(picture, b.x, b.y, b.width, b.height, PixelFormat::RGBA8, true);
}

}  // namespace sq
