// Sounds (WAV, Ogg Vorbis): the structure check, then the mixer's decoding on SDL's dummy driver,
// and the header reading of a run that only times its sounds.
#include <vector>

#include "FuzzSupport.h"
#include "platform/assets/AssetError.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sq::fuzz::QuietRuntime();
    sq::AudioSettings settings;
    settings.driver = "dummy";
    sq::AudioSystem::Instance().Open(settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        (void)sq::AudioClip::Decode(bytes, "sounds/fuzz.wav");
    } catch (const sq::AssetError&) {
    }
    try {
        (void)sq::AudioClip::Time(bytes, "sounds/fuzz.wav");
    } catch (const sq::AssetError&) {
    }
    return 0;
}
