#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/assets/AssetError.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace sq {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Validate([](const AudioSource& s) -> std::optional<std::string> {
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too.
            if (!(s.volume >= 0.f && s.volume <= 1.f)) {
                return "a volume from 0 to 1 (it is " + fmt::format("{}", s.volume) + ")";
            }
            // Loading the clip here both checks it and spares the first Play a decode.
            if (!s.clip.empty()) {
                // SceneLoader runs validators at the end of a load, so a clip that can't be loaded
                // fails the whole scene there.
                if (auto problem = AudioSystem::Instance().ClipProblem(s.clip)) {
                    return "a clip that loads (" + *problem + ")";
                }
            }
            return std::nullopt;
        });
}

AudioSource::~AudioSource() {
    // Normally the hidden step has stopped everything; this covers a source dropped without one.
    if (main_ || !shots_.empty()) Stop();
}

double AudioSource::Now() const { return scene().time().realtime(); }

bool AudioSource::MayPlay(std::string_view what) {
    if (isShown()) return true;
    if (FirstReport("audio:hidden")) {
        Log::Warning("{}: can't play {} while the source is hidden (enable it on an active object first)",
                     DebugName(), what);
    }
    return false;
}

// Null means either a failed load, logged under a key of its own for each path, or an audio system
// that isn't mixing; callers then simply play nothing.
std::shared_ptr<const AudioClip> AudioSource::Load(std::string_view path) {
    try {
        return AudioSystem::Instance().Clip(path);
    } catch (const AssetError& e) {
        if (FirstReport("audio:" + std::string(path))) Log::Error("{}: can't play a sound: {}", DebugName(), e.what());
        return nullptr;
    }
}

void AudioSource::Play() {
    if (clip.empty() || !MayPlay(clip)) return;
    AudioSystem& audio = AudioSystem::Instance();
    // Stopped before the new start so its channel is free to be picked again. Clearing main_ also
    // leaves no old voice behind if the load or the start fails.
    audio.Stop(main_);
    main_ = {};
    if (auto c = Load(clip)) main_ = audio.Start(std::move(c), loop, volume, Now());
    appliedVolume_ = volume;
}

void AudioSource::PlayOneShot(std::string_view clipPath, float volumeScale) {
    if (clipPath.empty() || !MayPlay(clipPath)) return;
    auto c = Load(clipPath);
    if (!c) return;
    // A negative scale becomes silence. The scale is kept apart from the volume so ApplyVolume can
    // work it out afresh: scale 0.8 sounds at 0.4 under volume 0.5, and at 0.8 once the volume is
    // 1.
    const float scale = std::max(0.f, volumeScale);
    const AudioVoice v = AudioSystem::Instance().Start(std::move(c), false, volume * scale, Now());
    // No voice comes back when no channel can be had, and then there is nothing to track.
    if (v) shots_.push_back({v, scale});
}

void AudioSource::SetClip(std::string clipPath) {
    // Setting the same path again lets the current sound run on. A new path stops it but doesn't
    // start the new clip; that takes a Play.
    if (clipPath == clip) return;
    AudioSystem::Instance().Stop(main_);
    main_ = {};
    clip = std::move(clipPath);
}

void AudioSource::Stop() {
    AudioSystem& audio = AudioSystem::Instance();
    audio.Stop(main_);
    main_ = {};
    for (const OneShot& s : shots_) audio.Stop(s.voice);
    shots_.clear();
}

void AudioSource::SetVolume(float v) {
    volume = v;
    ApplyVolume();
}

// Voices that have lost their channel are harmless here, as AudioSystem ignores a voice whose
// serial no longer matches.
void AudioSource::ApplyVolume() {
    AudioSystem& audio = AudioSystem::Instance();
    audio.SetVolume(main_, volume);
    for (const OneShot& s : shots_) audio.SetVolume(s.voice, volume * s.scale);
    appliedVolume_ = volume;
}

bool AudioSource::isPlaying() const { return isClipPlaying() || oneShotsPlaying() > 0; }

bool AudioSource::isClipPlaying() const { return AudioSystem::Instance().IsPlaying(main_, Now()); }

// Asks the clock about each shot instead of using the list's size, since finished shots stay
// listed until the next OnLateUpdate.
int AudioSource::oneShotsPlaying() const {
    const AudioSystem& audio = AudioSystem::Instance();
    const double now = Now();
    return static_cast<int>(std::count_if(shots_.begin(), shots_.end(),
                                           [&](const OneShot& s) { return audio.IsPlaying(s.voice, now); }));
}

double AudioSource::time() const { return AudioSystem::Instance().Position(main_, Now()); }

void AudioSource::OnShown() {
    if (playOnAwake) Play();
}

void AudioSource::OnHidden() { Stop(); }

void AudioSource::OnLateUpdate() {
    // Finished sounds give their channels back here, once a frame, rather than on the mixer's
    // thread: the game's clock decides when a sound is over.
    AudioSystem& audio = AudioSystem::Instance();
    const double now = Now();
    if (main_ && !audio.IsPlaying(main_, now)) {
        audio.Stop(main_);
        main_ = {};
    }
    // A shot whose channel was taken over by another sound also counts as finished; stopping it
    // then does nothing to the new sound.
    shots_.erase(std::remove_if(shots_.begin(), shots_.end(),
                                [&](const OneShot& s) {
                                    if (audio.IsPlaying(s.voice, now)) return false;
                                    audio.Stop(s.voice);
                                    return true;
                                }),
                 shots_.end());
    // Catches code that writes the public volume field directly instead of calling SetVolume.
    if (volume != appliedVolume_) ApplyVolume();
}

}  // namespace sq
