// Animation controller files.
#include "FuzzSupport.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/AnimationControllerError.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sq::fuzz::QuietRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)sq::AnimationController::Parse(sq::fuzz::Text(data, size), "anim/fuzz.anim.json");
    } catch (const sq::AnimationControllerError&) {
    }
    return 0;
}
