#pragma once
// The photo camera as the game's scene wires it, for tests: the photo camera, the camera canvas
// with the live view, the still, the photo frame zone, the buttons, overlays, the zoom slider and
// the flash, the in-world picture on a board, and the CameraPhotoController (id "photo") joining
// them, and the target registry (id "registry") with its lock zone. On a 540 x 960 screen the 1080 x 1920 canvas gives a 360 x 640 live view.
#include <string>

#include "camera/CameraTypes.h"
#include "core/CoreTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/UiWidgetTypes.h"
#include "targeting/TargetingTypes.h"

namespace sq::test {

/// Registers every type the photo scene uses.
inline void RegisterPhotoSceneTypes() {
    RegisterCoreTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterUiWidgetTypes();
    RegisterTargetingTypes();
    RegisterCameraTypes();
}

/// The photo camera's field of view in the scene (degrees): the default zoom.
inline constexpr float kPhotoSceneFieldOfView = 60.f;

/// The scene's objects as a comma-separated list of JSON objects; `controllerFields` are extra
/// fields of the CameraPhotoController (a JSON object's members without the braces, or ""), and
/// `canvasFields` those of the camera canvas (a JSON object).
inline std::string PhotoSceneObjects(const std::string& controllerFields = "", const std::string& canvasFields = "{}") {
    const std::string extra = controllerFields.empty() ? "" : ", " + controllerFields;
    return R"(
    {"id": "photoCam", "name": "Photo Camera", "position": [0, 1, -5], "components": [
        {"type": "Camera", "fields": {"fieldOfView": 60, "clearFlags": 1,
                                      "backgroundColor": [0, 0, 1, 1]}}]},
    {"id": "canvas", "name": "Camera Canvas", "components": [
        {"type": "Canvas", "fields": )" + canvasFields + R"(}, {"type": "WidgetRect"}, {"type": "GraphicRaycaster"}],
     "children": [
        {"id": "screen", "name": "Photo Screen", "components": [
            {"type": "WidgetRect"},
            {"type": "ScreenCamera", "fields": {"_imagePhoto": "still", "_rawImagePhoto": "live"}}],
         "children": [
            {"id": "live", "name": "Live View", "components": [{"type": "WidgetRect"}, {"type": "RawImage"}]},
            {"id": "still", "name": "Still", "active": false,
             "components": [{"type": "WidgetRect"}, {"type": "Image"}]}]},
        {"id": "zone", "name": "Frame Zone", "components": [
            {"type": "WidgetRect", "fields": {"offsetMin": [-450, -450], "offsetMax": [450, 450]}}]},
        {"id": "gray", "name": "Gray Overlay", "components": [{"type": "WidgetRect"}, {"type": "Image"}]},
        {"id": "continue", "name": "Continue Button", "components": [{"type": "WidgetRect"}, {"type": "Image"}]},
        {"id": "exit", "name": "Exit Button", "components": [{"type": "WidgetRect"}, {"type": "Image"}]},
        {"id": "targetUI", "name": "Target UI", "components": [{"type": "WidgetRect"}]},
        {"id": "icons", "name": "Icon Layer", "components": [{"type": "WidgetRect"}]},
        {"id": "lockZone", "name": "Lock Zone", "components": [
            {"type": "WidgetRect", "fields": {"offsetMin": [-300, -300], "offsetMax": [300, 300]}}]},
        {"id": "lockFrame", "name": "Lock Frame", "components": [{"type": "WidgetRect"}]},
        {"id": "controls", "name": "Camera Controls", "components": [{"type": "WidgetRect"}],
         "children": [
            {"id": "slider", "name": "Zoom Slider", "components": [
                {"type": "WidgetRect"}, {"type": "Slider", "fields": {"minValue": 20, "maxValue": 100}}]}]},
        {"id": "flash", "name": "Flash", "components": [
            {"type": "WidgetRect"}, {"type": "Image", "fields": {"color": [1, 1, 1, 0]}}]}]},
    {"id": "board", "name": "Photo Board", "position": [20, 1, -10], "components": [
        {"type": "MeshRenderer", "fields": {"shape": "quad"}},
        {"type": "PhotoOutPut", "fields": {"_renderer": "board",
                                           "_materials": [{"name": "Frame"}, {"name": "Photo", "unlit": true}]}}]},
    {"id": "registry", "name": "Target Registry", "components": [
        {"type": "TargetIconManager", "fields": {"_iconPosSpawn": "icons", "rectTransformZoneLockPhoto": "lockZone",
                                                 "_cameraPhoto": "photoCam", "_zoneTakePhotoDone": "lockFrame",
                                                 "_canvas": "canvas"}}]},
    {"id": "photo", "name": "Photo Controller", "components": [
        {"type": "CameraPhotoController", "fields": {
            "_cameraPhoto": "photoCam", "_imageCamera": "still", "_imageCameraZoneShowOnPicture": "zone",
            "_screenCamera": "screen", "_fieldOfViewSlider": "slider", "_graphicRaycaster": "canvas",
            "rawImage": "live", "_canvas": "canvas", "_imageGray": "gray", "_buttonContinuePhoto": "continue",
            "_buttonExitPhoto": "exit", "_targetUI": "targetUI", "_iconManagerPos": "icons",
            "_photoOutPut": "board", "_UICamera": "controls", "_imageFlashEffect": "flash")" +
           extra + "}}]}";
}

}  // namespace sq::test
