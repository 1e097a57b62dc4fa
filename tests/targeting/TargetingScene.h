#pragma once
// A headless targeting rig: the event hub, a main camera at the origin looking along +Z (also the
// photo camera), a 1080 x 1920 canvas with a 300 x 300 lock zone in its middle, the pulsing frame,
// the icon layer and the icon template, and the target registry; plus photographable boxes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/WidgetRect.h"
#include "support/TestScene.h"
#include "quests/QuestTypes.h"
#include "support/SceneFixture.h"
#include "targeting/TargetIcon.h"
#include "targeting/TargetIconManager.h"
#include "targeting/TargetObject.h"
#include "targeting/TargetingTypes.h"

namespace sq::test {

/// Every call a target's owner (or the hub) makes, as text.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

/// Stands in for a target's owner: records its camera-target and after-photo reactions.
class OwnerProbe : public Component {
public:
    static constexpr const char* kTypeName = "OwnerProbe";
    std::string label = "owner";
    void TargetCamera(bool framed) { Calls().push_back(label + (framed ? ":framed" : ":unframed")); }
    void AfterPhoto() { Calls().push_back(label + ":afterPhoto"); }
    Callback<bool> framedCallback() { return Callback<bool>::Bind(this, &OwnerProbe::TargetCamera); }
    Callback<> afterPhotoCallback() { return Callback<>::Bind(this, &OwnerProbe::AfterPhoto); }
};

/// Records the hub's events.
class HubProbe : public Component {
public:
    static constexpr const char* kTypeName = "HubProbe";
    void Ready(bool ok) { Calls().push_back(ok ? "ready:true" : "ready:false"); }
    void TakePhoto(int32_t id) { Calls().push_back("takePhoto:" + std::to_string(id)); }
    void AfterPhoto(TypeObjectTarget kind) { Calls().push_back("afterPhoto:" + std::to_string(static_cast<int>(kind))); }
    void Listen(EventManager& hub) {
        hub.AddEventTargetObjectQuest(Callback<bool>::Bind(this, &HubProbe::Ready));
        hub.AddEventTakePhoto(Callback<int32_t>::Bind(this, &HubProbe::TakePhoto));
        hub.AddEventActiveActionAfterPhoto(Callback<TypeObjectTarget>::Bind(this, &HubProbe::AfterPhoto));
    }
};

inline std::vector<std::string> Lines(std::initializer_list<const char*> l) {
    return std::vector<std::string>(l.begin(), l.end());
}

/// The calls recorded so far; the list starts empty again.
inline std::vector<std::string> TakeCalls() {
    std::vector<std::string> out;
    out.swap(Calls());
    return out;
}

class TargetingFixture : public SceneFixture {
protected:
    /// Canvas units (1080 x 1920 on the 540 x 960 headless screen) and the lock zone's half size.
    static constexpr float kCanvasWidth = 1080.f;
    static constexpr float kCanvasHeight = 1920.f;
    static constexpr float kLockHalf = 150.f;

    TargetingFixture() {
        RegisterUiTypes();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterTargetingTypes();
        RegisterQuestTypes();
        TypeRegistry::Ensure<EventManager>();
        Calls().clear();
    }

    /// Loads the rig; `registryFields` adds fields to the registry's (JSON object members).
    void LoadRig(const std::string& extraObjects = "") {
        LoadSceneText(scene(), R"({"templates": [
            {"id": "Icon", "name": "Icon", "components": [
                {"type": "WidgetRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                                  "offsetMin": [-30, -30], "offsetMax": [30, 30]}},
                {"type": "Image"},
                {"type": "TargetIcon", "fields": {"_imageIcon": "Icon"}}]}],
         "objects": [
            {"id": "EventManager", "name": "EventManager", "components": [{"type": "EventManager"}]},
            {"id": "MainCamera", "name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
            {"id": "Canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "WidgetRect"}],
             "children": [
                {"id": "LockZone", "name": "LockZone", "components": [{"type": "WidgetRect",
                    "fields": {"offsetMin": [-150, -150], "offsetMax": [150, 150]}}]},
                {"id": "Frame", "name": "Frame", "components": [{"type": "WidgetRect"}]},
                {"id": "IconLayer", "name": "IconLayer", "components": [{"type": "WidgetRect",
                    "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}]}]},
            {"id": "Registry", "name": "Registry", "components": [{"type": "TargetIconManager", "fields": {
                "_targetIconTemplate": "Icon", "_iconPosSpawn": "IconLayer", "rectTransformZoneLockPhoto": "LockZone",
                "_cameraPhoto": "MainCamera", "_zoneTakePhotoDone": "Frame", "_canvas": "Canvas"}}]})" +
                                          extraObjects + R"(
         ]})");
        hub_ = scene().Find("EventManager")->GetComponent<EventManager>();
        camera_ = scene().Find("MainCamera")->GetComponent<Camera>();
        registry_ = scene().Find("Registry")->GetComponent<TargetIconManager>();
        layer_ = scene().Find("IconLayer");
        frame_ = scene().Find("Frame");
        hubProbe_ = scene().CreateObject("HubProbe").AddComponent<HubProbe>();
        hubProbe_->Listen(*hub_);
    }

    /// A photographable unit box with its collider on `layer`; its kind set as the editor would.
    TargetObject& AddTarget(const std::string& name, TypeObjectTarget kind, Vec3 position, int layer = 0) {
        SceneObject& o = scene().CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>();
        TargetObject* t = o.AddComponent<TargetObject>();
        SetField(*t, "_typeOfThisObject", static_cast<int>(kind));
        return *t;
    }
    /// A wall (a box collider) of the given size.
    SceneObject& AddWall(const std::string& name, Vec3 position, Vec3 size, int layer = 0) {
        SceneObject& o = scene().CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    /// A requirement record.
    static std::shared_ptr<InforAQuest> Need(TypeObjectTarget kind, int32_t number) {
        auto r = std::make_shared<InforAQuest>();
        r->objectTarget = kind;
        r->number = number;
        return r;
    }

    TargetIcon* IconOf(const TargetObject& t) const { return registry_->FindIcon(t.posTarget()); }
    bool IconShown(const TargetObject& t) const {
        const TargetIcon* i = IconOf(t);
        return i && i->gameObject().activeInHierarchy();
    }

    EventManager* hub_ = nullptr;
    Camera* camera_ = nullptr;
    TargetIconManager* registry_ = nullptr;
    SceneObject* layer_ = nullptr;
    SceneObject* frame_ = nullptr;
    HubProbe* hubProbe_ = nullptr;
};

}  // namespace sq::test
