#include "player/PlayerManager.h"

#include <string>

#include "camera/CameraPhotoController.h"
#include "platform/physics/RigidBody.h"
#include "player/PlayerController.h"
#include "player/PlayerMove.h"

namespace sq {

namespace {

// A loosely typed reference takes the first component of the object it names; make sure that is
// the component meant, so a scene cannot wire the wrong part silently.
std::optional<std::string> CheckHolds(const Ref<Component>& ref, const char* field, const char* typeName) {
    const Component* c = ref.get();
    if (!c || c->typeName() == typeName) return std::nullopt;
    return std::string(field) + " naming an object whose first component is a " + typeName + " (" +
           c->DebugName() + " is a " + c->typeName() + "), or null";
}

}  // namespace

void PlayerManager::Describe(TypeBuilder<PlayerManager>& t) {
    t.Field("_playerController", &PlayerManager::_playerController)
        .Field("_cameraPhotoController", &PlayerManager::_cameraPhotoController)
        .Field("_cameraControlTarget", &PlayerManager::_cameraControlTarget)
        .Field("_playerMove", &PlayerManager::_playerMove)
        .Field("_playerModelControl", &PlayerManager::_playerModelControl)
        .Field("_playerNPCCommunication", &PlayerManager::_playerNPCCommunication)
        .Field("_rigidbody", &PlayerManager::_rigidbody)
        .Field("_isShowPhoto", &PlayerManager::_isShowPhoto)
        .Validate([](const PlayerManager& p) {
            return CheckHolds(p._cameraControlTarget, "_cameraControlTarget", "CameraControllTarget");
        })
        .Validate([](const PlayerManager& p) {
            return CheckHolds(p._playerModelControl, "_playerModelControl", "PlayerModelControl");
        })
        .Validate([](const PlayerManager& p) {
            return CheckHolds(p._playerNPCCommunication, "_playerNPCCommunication", "PlayerNPCCommunication");
        });
}

}  // namespace sq
