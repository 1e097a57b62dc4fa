#pragma once
// The game's audio output: SDL_mixer opened once per process, its channels, and the clips.
//
// A plain process-wide service rather than a SceneSystem: the mixer and its channels exist once
// per process, whatever scenes come and go. Sounds keep time on the real time of the scene that
// plays them (see AudioSource), so playing state and positions are exact and repeatable under a
// fixed step, and the same whether a speaker is listening or not.
//
// Output: the driver asked for (AudioSettings::driver, else SDL_AUDIODRIVER, else SDL's choice);
// when that can't be opened, one warning and the same mixer on SDL's silent "dummy" driver, so
// everything goes on as before, just unheard; if even that fails, nothing plays at all.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/AssetError.h"

namespace sq {

class AssetRoot;
class AudioClip;

/// How to open the audio output.
struct AudioSettings {
    /// SDL audio driver ("alsa", "pulseaudio", "dummy", ...); empty takes SDL_AUDIODRIVER or SDL's choice.
    std::string driver;
    /// When no device opens, play silently through SDL's dummy driver instead of not at all.
    bool fallbackToDummy = true;
    /// Off for a run nobody hears (headless): each sound is timed from its file's header and not
    /// decoded, and voices are tracked without feeding the mixer. Lengths, playing state and
    /// channels are the same; only the sound itself is not there to hear.
    bool decode = true;
};

/// What the audio output is doing.
enum class AudioOutput {
    Closed,  ///< not opened yet (the first clip or Open opens it)
    Open,    ///< mixing on the driver asked for
    Silent,  ///< no device could be opened: mixing on the dummy driver, tracked but unheard
    Off,     ///< no output at all: nothing plays
};

/// One sound playing on one mixer channel; a stale handle (stopped, finished, cut) plays nothing.
struct AudioVoice {
    int channel = -1;
    uint64_t serial = 0;  ///< which use of the channel this is
    explicit operator bool() const { return serial != 0; }
};

class AudioSystem {
public:
    /// Output sample rate, Hz (CD rate: what our sounds are made at, so none need resampling).
    static constexpr int kFrequencyHz = 44100;
    /// Stereo output.
    static constexpr int kOutputChannels = 2;
    /// Samples per mixing buffer: about 23 ms at 44.1 kHz, quick enough for a button's click.
    static constexpr int kBufferSamples = 1024;
    /// Mixer channels: one per looping clip plus room for many overlapping effects.
    static constexpr int kMixChannels = 32;

    /// The one instance.
    static AudioSystem& Instance();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Opens the output once (later calls keep what the first chose; Close to choose again).
    /// True when the mixer runs (Open or Silent). A failure logs one warning, never throws.
    bool Open(const AudioSettings& settings = {});
    /// Stops every sound, forgets the clips and closes the output.
    void Close();
    AudioOutput output() const { return output_; }
    /// The mixer runs: sounds play (perhaps silently) and are tracked.
    bool mixing() const { return output_ == AudioOutput::Open || output_ == AudioOutput::Silent; }
    /// SDL's audio driver in use ("" when not mixing).
    const std::string& driver() const { return driver_; }

    /// The folder clips load from (null = none); the root must outlive its use. Drops cached clips.
    void SetAssetRoot(const AssetRoot* root);
    const AssetRoot* assetRoot() const { return root_; }

    /// The clip at an asset path, loaded once and cached (opens the output if needed). Null when the
    /// output is Off (the file is still read once, so a missing one is reported all the same). Throws
    /// AssetError naming the path for a missing or bad file, or when no asset root is set.
    std::shared_ptr<const AudioClip> Clip(std::string_view path);
    /// Loads the clip and returns what is wrong with it, or nothing (for load-time checks).
    std::optional<std::string> ClipProblem(std::string_view path);

    // --- Voices. `now` is the player's clock in seconds (its scene's real time). ---
    /// Plays a clip on a free channel (cutting the oldest effect when all are busy); an empty
    /// handle when nothing can play. Volume 0..1.
    AudioVoice Start(std::shared_ptr<const AudioClip> clip, bool loop, float volume, double now);
    /// Still playing: looping, or started less than the clip's length ago.
    bool IsPlaying(const AudioVoice& voice, double now) const;
    /// Seconds into the clip (0 for a stale handle).
    double Position(const AudioVoice& voice, double now) const;
    void SetVolume(const AudioVoice& voice, float volume);
    /// Stops the sound and frees its channel (harmless for a stale handle).
    void Stop(const AudioVoice& voice);
    /// Channels holding a sound that is still playing.
    int BusyChannels(double now) const;
    int channelCount() const { return static_cast<int>(slots_.size()); }

private:
    struct Slot {
        uint64_t serial = 0;  // 0 = free
        std::shared_ptr<const AudioClip> clip;  // kept alive while the mixer reads it
        double start = 0.0;
        bool loop = false;
    };

    AudioSystem() = default;
    bool TryOpen(const std::string& driver, std::string& failure);
    const Slot* Find(const AudioVoice& voice) const;
    bool Sounding(const Slot& slot, double now) const;
    int PickChannel(double now, const std::string& clipPath);

    AudioOutput output_ = AudioOutput::Closed;
    std::string driver_;
    bool decode_ = true;
    const AssetRoot* root_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::unordered_map<std::string, AssetError> failed_;  // a broken file is read once
    std::vector<Slot> slots_;
    uint64_t nextSerial_ = 1;  // never reset: handles from before a Close stay stale
    bool warnedCut_ = false;
    bool warnedFull_ = false;
};

}  // namespace sq
