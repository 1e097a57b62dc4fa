#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class NpcFollowPath;

/// On a trigger volume on or near a path walker: holds the walker while a collider tagged
/// "Player" is inside and lets it walk on the moment that collider leaves. Other colliders are
/// ignored.
class NpcTriggerCheck : public Component {
  public:
    static constexpr const char* kTypeName = "NpcTriggerCheck";
    static void Describe(TypeBuilder<NpcTriggerCheck>& t);

    /// The tag of the player's colliders.
    static constexpr const char* kPlayerTag = "Player";

    void OnTriggerEnter(Component& other) override;
    void OnTriggerExit(Component& other) override;

  private:
    Ref<NpcFollowPath> _npcFollowPath{"_npcFollowPath"};
};

}  // namespace sq
