/*
 * Makes one Ensure call for each of the seven player component types, so that a single call to
 * RegisterPlayerTypes covers the group; another component joins it by getting its own include and
 * line here.
 */
#include "player/PlayerTypes.h"

#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "player/PlayerModelControl.h"
#include "player/PlayerMove.h"
#include "player/PhotoInHand.h"
#include "player/PlayerWalkAnimation.h"
#include "player/TouchManager.h"

namespace sq {

void RegisterPlayerTypes() {
    TypeRegistry::Ensure<TouchManager>();
    TypeRegistry::Ensure<PlayerController>();
    TypeRegistry::Ensure<PlayerMove>();
    TypeRegistry::Ensure<PlayerManager>();
    TypeRegistry::Ensure<PlayerModelControl>();
    TypeRegistry::Ensure<PlayerWalkAnimation>();
    TypeRegistry::Ensure<PhotoInHand>();
}

}  // namespace sq
