/*
 * Gives each audio test the one shared AudioSystem, opened afresh on the test assets, and
 * independent readings to hold against it: SDL_mixer's channel states and clip lengths worked out
 * from the file bytes. The constructor closes any output left open before it sets the root and
 * opens again; the destructor closes once more.
 */
#include "AudioTestSupport.h"

#include <SDL_mixer.h>

#include <cstring>
#include <stdexcept>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "platform/core/SceneObject.h"

namespace sq::test {

AudioFixture::AudioFixture() : root_(SQ_AUDIO_TEST_ASSETS) {
    AudioSystem::Instance().Close();
    AudioSystem::Instance().SetAssetRoot(&root_);
    AudioSystem::Instance().Open();
}

AudioFixture::~AudioFixture() {
    AudioSystem::Instance().Close();
    // The system was given a pointer to root_, which dies with this fixture, so it must be let go
    // here.
    AudioSystem::Instance().SetAssetRoot(nullptr);
}

void AudioFixture::TearDown() {
    // The scene goes first: its sources stop in their hidden steps while the output is still open.
    SceneFixture::TearDown();
    AudioSystem::Instance().Close();
}

bool AudioFixture::Reopen(const AudioSettings& settings) {
    AudioSystem::Instance().Close();
    // Cleared after closing, so that later log counts cover the new opening alone.
    Log::Clear();
    return AudioSystem::Instance().Open(settings);
}

AudioSource& AudioFixture::MakeSource(const std::string& name) {
    SceneObject& o = scene().CreateObject(name);
    // Kept inactive until playOnAwake is off; otherwise adding the component could already count
    // as showing it.
    o.SetActive(false);
    AudioSource* s = o.AddComponent<AudioSource>();
    s->playOnAwake = false;
    o.SetActive(true);
    return *s;
}

int MixerChannelsPlaying() { return Mix_Playing(-1); }

std::vector<int> MixerPlayingVolumes() {
    std::vector<int> out;
    // An argument of -1 only asks: here for the channel count, and in Mix_Volume for the current
    // volume.
    const int channels = Mix_AllocateChannels(-1);
    for (int i = 0; i < channels; ++i) {
        if (Mix_Playing(i)) out.push_back(Mix_Volume(i, -1));
    }
    return out;
}

double LengthFromFile(const AssetRoot& root, const std::string& path) {
    const std::vector<std::uint8_t> bytes = root.ReadBytes(path);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        int error = 0;
        stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
        if (!v) throw std::runtime_error(path + ": stb_vorbis can't open it");
        const double length = static_cast<double>(stb_vorbis_stream_length_in_samples(v)) /
                              stb_vorbis_get_info(v).sample_rate;
        stb_vorbis_close(v);
        return length;
    }
    // RIFF/WAVE: walk the chunks to "fmt " and "data".
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    uint32_t byteRate = 0;
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE".
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(at + 4);
        // The byte rate lies 8 bytes into the chunk's body, which itself follows an 8-byte header.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) byteRate = u32(at + 8 + 8);
        if (std::memcmp(&bytes[at], "data", 4) == 0 && byteRate) return static_cast<double>(size) / byteRate;
        // Chunks are padded to even sizes: a size of 5 moves on by 14 bytes.
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error(path + ": no fmt/data chunks");
}

}  // namespace sq::test
