// glTF models (.gltf text or .glb), taken to lie in models/ so relative buffers resolve there.
#include <span>

#include "FuzzSupport.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/ModelLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sq::fuzz::QuietRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)sq::ModelLoader::Parse(sq::fuzz::Assets(), "models/fuzz.gltf", std::span<const uint8_t>(data, size));
    } catch (const sq::AssetError&) {
    }
    return 0;
}
