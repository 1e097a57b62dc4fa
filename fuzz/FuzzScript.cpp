// Input scripts.
#include "FuzzSupport.h"
#include "platform/app/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sq::fuzz::QuietRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        sq::InputScript script = sq::InputScript::Parse(sq::fuzz::Text(data, size), "fuzz.json");
        // Walk it the way a run does: every step comes due by the end.
        (void)script.TakeDue(1e300, 1LL << 62);
        (void)script.finished(1e300, 1LL << 62);
    } catch (const sq::ScriptError&) {
    }
    return 0;
}
