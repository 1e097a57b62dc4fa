#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class PlayerNPCCommunication;

/// On the player's contact collider: passes the colliders that come into and leave its reach on
/// to the interaction, sorted by tag ("NPC" for quest givers, "PosPutFood" for the feeding spot).
class PlayerTriggerCheck : public Component {
  public:
    static constexpr const char* kTypeName = "PlayerTriggerCheck";
    static void Describe(TypeBuilder<PlayerTriggerCheck>& t);

    /// The tag of quest givers' colliders.
    static constexpr const char* kNpcTag = "NPC";
    /// The tag of the feeding spot's collider.
    static constexpr const char* kPosPutFoodTag = "PosPutFood";

    void OnTriggerEnter(Component& other) override;
    void OnTriggerExit(Component& other) override;

  private:
    Ref<PlayerNPCCommunication> _playerNPCCommunication{"_playerNPCCommunication"};
};

}  // namespace sq
