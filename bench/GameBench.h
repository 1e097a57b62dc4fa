#pragma once
// What the benches of the game's own scenes share: the game's assets (SQ_GAME_ASSETS) and, for
// the whole program, its types and its content runtime (sounds on the dummy driver), on a
// 540 x 960 screen.
#include "GameTypes.h"
#include "platform/app/ContentRuntime.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace sq::bench {

inline const AssetRoot& Assets() {
    static AssetRoot root(SQ_GAME_ASSETS);
    return root;
}

inline void Prepare() {
    Log::SetEcho(false);
    RegisterGameTypes();
    Screen::SetSize(540, 960);
    static ContentRuntime content(Assets(), /*dummyAudio=*/true);
}

}  // namespace sq::bench
