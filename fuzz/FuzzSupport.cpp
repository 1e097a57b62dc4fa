#include "FuzzSupport.h"

#include <cstdlib>

#include "platform/core/Log.h"

namespace sq::fuzz {

const AssetRoot& Assets() {
    static const AssetRoot root(SQ_FUZZ_ASSETS);
    return root;
}

void QuietRuntime() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetEcho(false);
}

}  // namespace sq::fuzz
