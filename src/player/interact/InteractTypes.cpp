/*
 * Makes one Ensure call for each of the three interaction components; RegisterPlayerTypes does not
 * cover them, so both are needed.
 */
#include "player/interact/InteractTypes.h"

#include "player/interact/ButtonInteract.h"
#include "player/interact/PlayerNPCCommunication.h"
#include "player/interact/PlayerTriggerCheck.h"

namespace sq {

void RegisterInteractTypes() {
    TypeRegistry::Ensure<PlayerTriggerCheck>();
    TypeRegistry::Ensure<PlayerNPCCommunication>();
    TypeRegistry::Ensure<ButtonInteract>();
}

}  // namespace sq
