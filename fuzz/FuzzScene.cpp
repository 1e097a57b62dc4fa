// Scene files, with every component type the game registers and the game's systems in place.
#include "FuzzSupport.h"
#include "GameTypes.h"
#include "platform/app/ContentRuntime.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {
// Kept to the end of the process on purpose: destroyed at exit it would close the audio after the
// audio's own static instance is gone.
sq::ContentRuntime* g_runtime = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sq::fuzz::QuietRuntime();
    sq::RegisterGameTypes();
    g_runtime = new sq::ContentRuntime(sq::fuzz::Assets(), true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sq::Scene scene;
    sq::ContentRuntime::AddSystems(scene, nullptr);
    try {
        sq::SceneLoader(sq::fuzz::Assets()).LoadText(scene, sq::fuzz::Text(data, size), "fuzz.json");
    } catch (const sq::SceneLoadError&) {
        // refused with a message: what a damaged file must do
    }
    sq::Log::Clear();
    return 0;
}
