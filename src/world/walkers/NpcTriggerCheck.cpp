#include "world/walkers/NpcTriggerCheck.h"

#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "world/walkers/NpcFollowPath.h"

namespace sq {

void NpcTriggerCheck::Describe(TypeBuilder<NpcTriggerCheck>& t) {
    t.Field("_npcFollowPath", &NpcTriggerCheck::_npcFollowPath)
        .Validate([](const NpcTriggerCheck& c) -> std::optional<std::string> {
            if (c._npcFollowPath.missing())
                return "_npcFollowPath naming the path walker this volume holds";
            // One trigger volume among the object's colliders is enough; solid ones may sit beside
            // it.
            for (const Collider* col : c.gameObject().GetComponents<Collider>()) {
                if (col->IsTriggerVolume()) return std::nullopt;
            }
            return "a collider with isTrigger on the same object (the volume the player touches)";
        });
}

void NpcTriggerCheck::OnTriggerEnter(Component& other) {
    if (other.gameObject().CompareTag(kPlayerTag)) _npcFollowPath->ContactPlayer();
}

void NpcTriggerCheck::OnTriggerExit(Component& other) {
    if (other.gameObject().CompareTag(kPlayerTag)) _npcFollowPath->NotContactPlayer();
}

}  // namespace sq
