#pragma once
// A headless scene holding the photo scene (PhotoScene.h), with shortcuts to its parts and a
// probe that records the photo event and the callbacks the photo camera runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/CameraPhotoController.h"
#include "camera/PhotoScene.h"
#include "core/EventManager.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "support/TestScene.h"
#include "support/SceneFixture.h"

namespace sq::test {

/// Records what the photo sequence hands out: the photo event (with the real time and whether a
/// picture had been captured yet) and each callback given to the photo camera.
class ShotProbe : public Component {
public:
    static constexpr const char* kTypeName = "ShotProbe";
    struct PhotoEvent {
        double realtime = 0.0;
        bool capturedBefore = false;
    };
    std::vector<PhotoEvent> photoEvents;
    std::vector<double> shownAt;
    int continued = 0;
    int lowered = 0;

    void OnPhoto() {
        photoEvents.push_back({scene().time().realtime(), CameraPhotoController::Instance()->spriteLoad() != nullptr});
    }
    void Shown() { shownAt.push_back(scene().time().realtime()); }
    void Continued() { ++continued; }
    void Lowered() { ++lowered; }

    Callback<> ShownCallback() { return Callback<>::Bind(this, &ShotProbe::Shown); }
    Callback<> ContinuedCallback() { return Callback<>::Bind(this, &ShotProbe::Continued); }
    Callback<> LoweredCallback() { return Callback<>::Bind(this, &ShotProbe::Lowered); }
};

class PhotoFixture : public SceneFixture {
protected:
    static constexpr int kScreenWidth = 540;
    static constexpr int kScreenHeight = 960;
    /// Real seconds of the photo sequence's steps after the shutter.
    static constexpr double kCaptureAt = 0.1, kStillAt = 0.2, kShowAt = 1.2, kEndAt = 3.2;

    PhotoFixture() {
        RegisterPhotoSceneTypes();
        SetScreenSize(kScreenWidth, kScreenHeight);
    }

    /// Loads the photo scene (plus `moreObjects`, a comma-led list) and runs the first frame.
    void Load(const std::string& controllerFields = "", const std::string& moreObjects = "",
              const std::string& canvasFields = "{}") {
        LoadSceneText(scene(), R"({"objects": [)" + PhotoSceneObjects(controllerFields, canvasFields) + moreObjects +
                                   "]}");
        probe_ = scene().CreateObject("Probe").AddComponent<ShotProbe>();
        EventManager::Instance()->AddEventPhoto(Callback<>::Bind(probe_, &ShotProbe::OnPhoto));
        StepFrames(1);
    }

    CameraPhotoController& photo() { return *Obj("/Photo Controller").GetComponent<CameraPhotoController>(); }
    Camera& camera() { return *Obj("/Photo Camera").GetComponent<Camera>(); }
    Slider& slider() { return *Obj("/Camera Canvas/Camera Controls/Zoom Slider").GetComponent<Slider>(); }
    ShotProbe& probe() { return *probe_; }
    SceneObject& Obj(const std::string& path) {
        SceneObject* o = scene().FindByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    /// Whether a canvas child ("Gray Overlay", "Photo Screen/Still", ...) is active itself.
    bool Shown(const std::string& canvasChild) { return Obj("/Camera Canvas/" + canvasChild).activeSelf(); }

    /// Raises the camera (no photo running), as the hub does.
    void Raise() { photo().TurnCamera(Callback<>()); }
    void Shutter() { photo().TakePhoto(probe().ShownCallback()); }

private:
    ShotProbe* probe_ = nullptr;
};

}  // namespace sq::test
