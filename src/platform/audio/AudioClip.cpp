#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"

namespace sq {
namespace {

enum class SoundFormat { Unknown, Wav, Ogg };

// SDL_mixer would also take AIFF, VOC, FLAC or MP3 here; the browser build's mixer may lack
// those, so the game keeps to the two formats it ships and says so when handed another.
SoundFormat Sniff(const std::vector<std::uint8_t>& bytes) {
    constexpr size_t kRiffHeaderBytes = 12;  // "RIFF", chunk size, "WAVE"
    constexpr size_t kOggMagicBytes = 4;     // "OggS"
    if (bytes.size() >= kRiffHeaderBytes && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        return SoundFormat::Wav;
    }
    if (bytes.size() >= kOggMagicBytes && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        return SoundFormat::Ogg;
    }
    return SoundFormat::Unknown;
}

}  // namespace

AudioClip::AudioClip(std::string path, Mix_Chunk* chunk, double length)
    : path_(std::move(path)), chunk_(chunk), length_(length) {}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const AssetRoot& root, std::string_view path) {
    const std::vector<std::uint8_t> bytes = root.ReadBytes(path);
    const SoundFormat format = Sniff(bytes);
    if (format == SoundFormat::Unknown) {
        throw AssetError(path, "is not a WAV (RIFF/WAVE) or Ogg Vorbis file; the game plays .wav and "
                               ".ogg/.oga sounds");
    }
    int frequency = 0;
    int channels = 0;
    Uint16 sampleFormat = 0;
    if (Mix_QuerySpec(&frequency, &sampleFormat, &channels) == 0) {
        throw AssetError(path, "can't be decoded before the audio output is open (AudioSystem::Open)");
    }
    const char* kind = format == SoundFormat::Wav ? "a WAV" : "an Ogg Vorbis";
    // A WAV cut short (a broken copy) is refused, not played as the part that arrived.
    if (format == SoundFormat::Wav) SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The mixer decodes and converts the whole sound to the output format here; the file's
    // bytes are not needed afterwards.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        throw AssetError(path, std::string("can't be decoded as ") + kind + " sound (" + Mix_GetError() + ")");
    }
    const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(sampleFormat) / 8);
    if (chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        throw AssetError(path, std::string("holds no sound (") + kind + " file with no samples)");
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::string(path), chunk, chunk->alen / bytesPerSecond));
}

}  // namespace sq
