#include "player/interact/PlayerTriggerCheck.h"

#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "player/interact/PlayerNPCCommunication.h"

namespace sq {

void PlayerTriggerCheck::Describe(TypeBuilder<PlayerTriggerCheck>& t) {
    t.Field("_playerNPCCommunication", &PlayerTriggerCheck::_playerNPCCommunication)
        .Validate([](const PlayerTriggerCheck& c) -> std::optional<std::string> {
            // Both trigger handlers dereference this reference without a check, so a missing one
            // has to be reported here.
            if (c._playerNPCCommunication.missing()) {
                return "_playerNPCCommunication naming the player's object (its "
                       "PlayerNPCCommunication)";
            }
            return std::nullopt;
        });
}

void PlayerTriggerCheck::OnTriggerEnter(Component& other) {
    const SceneObject& o = other.gameObject();
    if (o.CompareTag(kNpcTag)) _playerNPCCommunication->TriggerEnterNPC(other);
    if (o.CompareTag(kPosPutFoodTag)) _playerNPCCommunication->TriggerEnterPosPutFood(other);
}

void PlayerTriggerCheck::OnTriggerExit(Component& other) {
    const SceneObject& o = other.gameObject();
    if (o.CompareTag(kNpcTag)) _playerNPCCommunication->TriggerExitINPC(other);
    if (o.CompareTag(kPosPutFoodTag)) _playerNPCCommunication->TriggerExitPosPutFood(other);
}

}  // namespace sq
