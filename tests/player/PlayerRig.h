#pragma once
// A player on flat ground, as the game's scene wires it: the hub, the touch controller, the
// movement and a character controller on one object, a touch area, a main camera behind the
// player and the photo camera with its interface (camera/PhotoScene.h). The screen is 540 x 960: turn speed 180/960 = 0.1875 degree per
// pixel, tilt speed 180/540 = 1/3 degree per pixel, walking threshold 960 / sensitivityMove.
#include <gtest/gtest.h>

#include <string>

#include "camera/CameraPhotoController.h"
#include "camera/CameraTypes.h"
#include "camera/PhotoScene.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/math/MathExpect.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "player/PlayerMove.h"
#include "player/PlayerTypes.h"
#include "support/TestScene.h"
#include "player/TouchManager.h"
#include "support/SceneFixture.h"
#include "support/Tolerances.h"

namespace sq::test {

class PlayerRig : public SceneFixture {
protected:
    static constexpr int kScreenWidth = 540;
    static constexpr int kScreenHeight = 960;
    /// Degrees of turn per pixel of horizontal travel with the default angleY.
    static constexpr float kTurnPerPixel = 180.f / kScreenHeight;
    /// Degrees of tilt per pixel of vertical travel with the default angleX.
    static constexpr float kTiltPerPixel = 180.f / kScreenWidth;
    /// The rig's walking speed and threshold divisor: threshold 480 pixels.
    static constexpr float kMoveSpeed = 3.f;
    static constexpr float kSensitivityMove = 2.f;
    static constexpr float kThreshold = kScreenHeight / kSensitivityMove;
    /// Frames for the character to drop onto the ground and settle.
    static constexpr int kSettleFrames = 30;
    /// Float noise allowed on positions after a few sweeps (scene units).
    static constexpr float kPosTolerance = sq::test::kPosTolerance;
    /// Float noise allowed on Euler angles after a few round trips (degrees).
    static constexpr float kAngleTolerance = kAngleToleranceDeg;

    PlayerRig() {
        RegisterPhotoSceneTypes();
        RegisterPlayerTypes();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        SetScreenSize(kScreenWidth, kScreenHeight);
    }

    /// Loads the rig; `moveFields` override the rig's PlayerMove fields or add others, `managerFields`
    /// are extra hub fields (JSON members, comma-led) and `moreObjects` extra objects (comma-led).
    void Load(const Json& moveFields = Json::object(), const std::string& managerFields = "",
              const std::string& moreObjects = "") {
        Json fields = {{"_moveSpeed", kMoveSpeed}, {"sensitivityMove", kSensitivityMove}};
        fields.update(moveFields);
        const std::string moveJson = fields.dump();
        SceneLoader(GameAssets()).LoadText(scene(), R"({"objects": [
            {"id": "ground", "name": "Ground", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
            {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -6],
             "components": [{"type": "Camera"}]},
            {"id": "touch", "name": "Touch Area", "components": [{"type": "TouchManager"}]},
            )" + PhotoSceneObjects() + R"(,
            {"id": "player", "name": "Player", "tag": "Player", "position": [0, 1, 0], "components": [
                {"type": "CharacterController"},
                {"type": "PlayerMove", "fields": )" + moveJson + R"(},
                {"type": "PlayerController", "fields": {"_playerManager": "player", "_touchManager": "touch"}},
                {"type": "PlayerManager", "fields": {"_playerMove": "player", "_playerController": "player",
                                                     "_cameraPhotoController": "photo")" +
                                    managerFields + R"(}}]})" + moreObjects + R"(
        ]})", "rig.scene");
        SceneObject* p = scene().Find("Player");
        player_ = p;
        move_ = p->GetComponent<PlayerMove>();
        controller_ = p->GetComponent<PlayerController>();
        touch_ = scene().Find("Touch Area")->GetComponent<TouchManager>();
    }
    /// Loads the rig and lets the character settle on the ground.
    void LoadAndSettle(const Json& moveFields = Json::object()) {
        Load(moveFields);
        StepFrames(kSettleFrames);
    }

    /// The game's own content folder (models, animation controllers, sounds).
    static const AssetRoot& GameAssets() {
        static const AssetRoot root(SQ_GAME_ASSETS);
        return root;
    }

    SceneObject& player() { return *player_; }
    PlayerMove& move() { return *move_; }
    PlayerController& controller() { return *controller_; }
    TouchManager& touch() { return *touch_; }
    Transform& camera() { return scene().Find("Main Camera")->transform(); }
    Vec3 position() { return player_->transform().position(); }
    float yaw() { return player_->transform().eulerAngles().y; }
    float pitch() { return player_->transform().eulerAngles().x; }

    void SetZoomScale(float scale) {
        SetField(*scene().Find("Photo Controller")->GetComponent<CameraPhotoController>(), "_valueScaleZoom", scale);
    }

    // Pointer events as the UI delivers them to the touch area.
    static PointerEventData At(float x, float y, int pointerId = 0) {
        PointerEventData e;
        e.position = Vec2(x, y);
        e.pointerId = pointerId;
        return e;
    }
    void Down(float x, float y, int pointerId = 0) { touch().OnPointerDown(At(x, y, pointerId)); }
    void Drag(float x, float y, int pointerId = 0) { touch().OnPointerDrag(At(x, y, pointerId)); }
    void Up(float x, float y, int pointerId = 0) { touch().OnPointerUp(At(x, y, pointerId)); }

    /// Euler angle a is b within the tolerance, wrapping at 360.
    static ::testing::AssertionResult AngleNear(float a, float b, float tolerance = kAngleTolerance) {
        const float d = DeltaAngle(a, b);
        if (std::fabs(d) <= tolerance) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << a << " is " << d << " degrees from " << b;
    }

private:
    SceneObject* player_ = nullptr;
    PlayerMove* move_ = nullptr;
    PlayerController* controller_ = nullptr;
    TouchManager* touch_ = nullptr;
};

}  // namespace sq::test
