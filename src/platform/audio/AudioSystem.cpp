#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/assets/AssetRoot.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace sq {
namespace {

constexpr const char* kDummyDriver = "dummy";
// Samples per buffer on the dummy driver: 5.8 ms at 44.1 kHz.
constexpr int kDummyBufferSamples = 256;

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. NaN and infinities become 0 first, because
// clamp would let NaN through and lround has no defined result for it.
int MixVolume(float volume) {
    const float v = std::clamp(std::isfinite(volume) ? volume : 0.f, 0.f, 1.f);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

AudioSystem& AudioSystem::Instance() {
    static AudioSystem instance;
    return instance;
}

AudioSystem::~AudioSystem() { Close(); }

bool AudioSystem::TryOpen(const std::string& driver, std::string& failure) {
    // An explicit driver must beat SDL_AUDIODRIVER (which tests set), hence the override
    // priority; it is reset at once so the next Open starts from the environment again.
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised) {
        failure = SDL_GetError();
        return false;
    }
    const int formats = Mix_Init(MIX_INIT_OGG);
    // SDL's dummy driver sleeps a buffer's length at a time and twice that when it closes: a
    // short buffer keeps a headless run's exit quick (nothing is heard there anyway).
    const char* currentDriver = SDL_GetCurrentAudioDriver();
    const bool dummy = currentDriver && std::string(currentDriver) == kDummyDriver;
    // With no sound card SDL still picks ALSA and initialises; only opening the device fails.
    if (Mix_OpenAudio(kFrequencyHz, MIX_DEFAULT_FORMAT, kOutputChannels, dummy ? kDummyBufferSamples : kBufferSamples) != 0) {
        failure = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if ((formats & MIX_INIT_OGG) == 0) {
        Log::Warning("SDL_mixer was built without Ogg Vorbis: .ogg and .oga sounds won't load");
    }
    const char* current = SDL_GetCurrentAudioDriver();
    driver_ = current ? current : "";
    return true;
}

bool AudioSystem::Open(const AudioSettings& settings) {
    if (output_ != AudioOutput::Closed) return mixing();
    decode_ = settings.decode;
    std::string failure;
    if (TryOpen(settings.driver, failure)) {
        output_ = AudioOutput::Open;
    } else {
        std::string dummyFailure;
        if (settings.fallbackToDummy && TryOpen(kDummyDriver, dummyFailure)) {
            output_ = AudioOutput::Silent;
            Log::Warning("No audio device could be opened ({}); the game goes on without sound", failure);
        } else {
            output_ = AudioOutput::Off;
            Log::Warning("No audio output could be opened ({}); the game goes on without sound", failure);
        }
    }
    if (mixing()) {
        Mix_AllocateChannels(kMixChannels);
        slots_.assign(kMixChannels, Slot{});
    }
    return mixing();
}

void AudioSystem::Close() {
    if (mixing()) {
        Mix_HaltChannel(-1);
        // Chunks go before the device closes (the mixer may still hold them until halted).
        slots_.clear();
        clips_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    slots_.clear();
    clips_.clear();
    failed_.clear();
    driver_.clear();
    decode_ = true;
    output_ = AudioOutput::Closed;
    warnedCut_ = false;
    warnedFull_ = false;
}

void AudioSystem::SetAssetRoot(const AssetRoot* root) {
    if (root == root_) return;
    root_ = root;
    // Cached clips and failures are keyed by path alone, which means something else under another
    // root. Sounds now playing go on, as their slots share ownership of the clip.
    clips_.clear();
    failed_.clear();
}

std::shared_ptr<const AudioClip> AudioSystem::Clip(std::string_view path) {
    if (!root_) {
        throw AssetError(path, "the audio has no asset root to load sounds from (the app calls "
                               "AudioSystem::SetAssetRoot before loading the scene)");
    }
    const std::string key(path);
    if (auto found = clips_.find(key); found != clips_.end()) return found->second;
    if (auto broken = failed_.find(key); broken != failed_.end()) throw broken->second;
    if (output_ == AudioOutput::Closed) Open();
    try {
        if (!mixing()) {
            // Nothing plays, but a damaged sound is still found at load. A sound that passed is
            // remembered as having nothing to play, so a play does not read the file again (the
            // output stays off until Close, which forgets this).
            AudioClip::Check(root_->ReadBytes(path), path);
            clips_.emplace(key, nullptr);
            return nullptr;
        }
        std::shared_ptr<const AudioClip> clip =
            decode_ ? AudioClip::Load(*root_, path) : AudioClip::Time(root_->ReadBytes(path), path);
        clips_.emplace(key, clip);
        return clip;
    } catch (const AssetError& e) {
        failed_.emplace(key, e);
        throw;
    }
}

std::optional<std::string> AudioSystem::ClipProblem(std::string_view path) {
    try {
        (void)Clip(path);
        return std::nullopt;
    } catch (const AssetError& e) {
        return std::string(e.what());
    }
}

// The serial tells a voice from later users of its channel: voice {3, 17} finds nothing once
// channel 3 holds serial 18. After Close there are no slots, so every voice is stale.
const AudioSystem::Slot* AudioSystem::Find(const AudioVoice& voice) const {
    if (!voice || voice.channel < 0 || voice.channel >= static_cast<int>(slots_.size())) return nullptr;
    const Slot& s = slots_[static_cast<size_t>(voice.channel)];
    return s.serial == voice.serial ? &s : nullptr;
}

bool AudioSystem::Sounding(const Slot& slot, double now) const {
    // Serial 0 marks a free slot, which has no clip, so it must be tested before the length is
    // read. A 2 s clip started at 10 sounds at 11.9 and is over at 12.
    return slot.serial != 0 && (slot.loop || now - slot.start < slot.clip->length());
}

// Takes the first channel that isn't sounding, else cuts the effect that started earliest; loops
// are never cut. With starts of 5, a loop, 3 and 4 on four busy channels, channel 2 is chosen. It
// returns -1 when all of them loop.
int AudioSystem::PickChannel(double now, const std::string& clipPath) {
    int oldestEffect = -1;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
        const Slot& s = slots_[static_cast<size_t>(i)];
        if (!Sounding(s, now)) return i;
        if (!s.loop && (oldestEffect < 0 || s.start < slots_[static_cast<size_t>(oldestEffect)].start)) {
            oldestEffect = i;
        }
    }
    if (oldestEffect >= 0) {
        // Each warning is given once until Close, or a crowded scene would repeat it for every
        // sound.
        if (!warnedCut_) {
            warnedCut_ = true;
            Log::Warning("All {} sound channels are busy: the oldest effect is cut short for {}",
                         slots_.size(), clipPath);
        }
        return oldestEffect;
    }
    if (!warnedFull_) {
        warnedFull_ = true;
        Log::Warning("All {} sound channels hold looping sounds: {} is not played", slots_.size(), clipPath);
    }
    return -1;
}

AudioVoice AudioSystem::Start(std::shared_ptr<const AudioClip> clip, bool loop, float volume, double now) {
    if (!mixing() || !clip) return {};
    const int channel = PickChannel(now, clip->path());
    if (channel < 0) return {};
    Slot& slot = slots_[static_cast<size_t>(channel)];
    // A channel our clock has finished may still be playing its last few milliseconds (or a cut
    // effect); playing on it replaces that sound.
    Mix_Volume(channel, MixVolume(volume));
    if (!clip->chunk()) {
        // Only timed (nobody listens): whatever the channel still played stops, as a new sound
        // on it would stop it.
        Mix_HaltChannel(channel);
    } else if (Mix_PlayChannel(channel, clip->chunk(), loop ? -1 : 0) < 0) {
        Log::Error("Can't play the sound {} ({})", clip->path(), Mix_GetError());
        slot = Slot{};
        return {};
    }
    slot = Slot{nextSerial_++, std::move(clip), now, loop};
    return AudioVoice{channel, slot.serial};
}

bool AudioSystem::IsPlaying(const AudioVoice& voice, double now) const {
    const Slot* s = Find(voice);
    return s && Sounding(*s, now);
}

double AudioSystem::Position(const AudioVoice& voice, double now) const {
    const Slot* s = Find(voice);
    if (!s || !Sounding(*s, now)) return 0.0;
    // A clock reading before the start counts as 0. A looping clip wraps round: 6 s into a 2.5 s
    // loop is position 1.
    const double elapsed = std::max(0.0, now - s->start);
    return s->loop ? std::fmod(elapsed, s->clip->length()) : elapsed;
}

void AudioSystem::SetVolume(const AudioVoice& voice, float volume) {
    if (Find(voice)) Mix_Volume(voice.channel, MixVolume(volume));
}

void AudioSystem::Stop(const AudioVoice& voice) {
    if (!Find(voice)) return;
    // The channel is halted before the slot is emptied, as that may release the last owner of the
    // samples being played.
    Mix_HaltChannel(voice.channel);
    slots_[static_cast<size_t>(voice.channel)] = Slot{};
}

// Counts by the clock, so a sound that has run out but hasn't been stopped yet is not included.
int AudioSystem::BusyChannels(double now) const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return Sounding(s, now); }));
}

}  // namespace sq
