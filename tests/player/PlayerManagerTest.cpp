/*
 * Checks the hub that is reached through PlayerManager::Instance(): the references it hands out,
 * that a second one gives way to the first, and how wiring mistakes surface at load time or during
 * play. Some tests use the rig's full scene; others build small scenes from text to leave a
 * reference out or set it wrong.
 */
#include <gtest/gtest.h>

#include <string>

#include "player/PlayerRig.h"

namespace sq {
namespace {

class PlayerManagerTest : public test::PlayerRig {};

TEST_F(PlayerManagerTest, AccessorsReturnTheReferencesTheSceneSet) {
    LoadAndSettle();
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_EQ(hub, player().GetComponent<PlayerManager>());
    EXPECT_EQ(hub->PlayerMoveGet().get(), &move());
    EXPECT_EQ(hub->cameraPhotoControllerGet().get(),
              scene().Find("Photo Controller")->GetComponent<CameraPhotoController>());
    // The rig's scene does not set this reference, so the accessor has to report it missing.
    EXPECT_TRUE(hub->PlayerNPCCommunicationGet().missing());
}

TEST_F(PlayerManagerTest, HubPositionIsItsObjectsPositionInTheSameFrame) {
    LoadAndSettle();
    player().transform().SetPosition(Vec3(7.f, 2.f, -3.f));
    // No frame runs in between, so a position copied once per frame would fail here.
    EXPECT_EQ(PlayerManager::Instance()->transform().position(), Vec3(7.f, 2.f, -3.f));
}

TEST_F(PlayerManagerTest, WithoutAMovementComponentTheControllerHasNothingToDrive) {
    test::LoadSceneText(scene(), R"({"objects": [
        {"id": "touch", "name": "Touch Area", "components": [{"type": "TouchManager"}]},
        {"id": "player", "name": "Player", "components": [
            {"type": "PlayerController", "fields": {"_playerManager": "player", "_touchManager": "touch"}},
            {"type": "PlayerManager"}]}]})");
    EXPECT_TRUE(PlayerManager::Instance()->PlayerMoveGet().missing());
    StepFrames(3);
    // The rig's Load is not used here, so its cached pointers are null and Down and Drag cannot be
    // called; the area is looked up by name.
    TouchManager& area = *scene().Find("Touch Area")->GetComponent<TouchManager>();
    area.OnPointerDown(At(10, 10));
    area.OnPointerDrag(At(50, 10));
    StepFrames(1);
    // Reported once per component and reference, and play goes on.
    EXPECT_EQ(Errors("_playerMove"), 1) << LogText();
    // The total is 1 as well, so four frames and a drag caused no other error.
    EXPECT_EQ(Errors(), 1) << LogText();
}

TEST_F(PlayerManagerTest, SecondHubRemovesItsOwnObject) {
    LoadAndSettle();
    SceneObject& spare = scene().CreateObject("Spare Player");
    spare.AddComponent<PlayerManager>();
    // The spare object is looked up after one frame has run; the first hub must still be the
    // instance then.
    StepFrames(1);
    EXPECT_EQ(scene().Find("Spare Player"), nullptr);
    EXPECT_EQ(PlayerManager::Instance(), player().GetComponent<PlayerManager>());
}

TEST_F(PlayerManagerTest, LooselyTypedReferencesMustNameTheirComponent) {
    // The world and interaction parts are typed loosely; a reference to an object whose first
    // component is something else is refused rather than wiring the wrong part.
    for (const char* field : {"_cameraControlTarget", "_playerNPCCommunication"}) {
        SCOPED_TRACE(field);
        Scene fresh;
        const std::string error = test::LoadError(fresh, R"({"objects": [
            {"id": "other", "name": "Other", "components": [{"type": "TouchManager"}]},
            {"name": "Hub", "components": [{"type": "PlayerManager", "fields": {")" +
                                                             std::string(field) + R"(": "other"}}]}]})");
        // The message has to name both the field and the component type found there, which
        // together locate the bad reference.
        EXPECT_NE(error.find(field), std::string::npos) << error;
        EXPECT_NE(error.find("TouchManager"), std::string::npos) << error;
    }
    Scene fine;
    // A null reference loads: the type check concerns references that name an object.
    EXPECT_EQ(test::LoadError(fine, R"({"objects": [{"name": "Hub", "components": [{"type": "PlayerManager",
        "fields": {"_cameraControlTarget": null, "_isShowPhoto": false}}]}]})"),
              "");
}

}  // namespace
}  // namespace sq
