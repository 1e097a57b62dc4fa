#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class AudioClip;

/// Plays sounds: its own clip (once or looping), and any number of one-shots on top of it. Only a
/// shown source plays; hiding or destroying it stops everything it plays. Time runs on the
/// scene's real time (the time scale does not slow sound down).
class AudioSource : public Component {
public:
    static constexpr const char* kTypeName = "AudioSource";
    static void Describe(TypeBuilder<AudioSource>& t);

    /// Asset path of the source's own clip ("" = none). Takes effect at the next Play.
    std::string clip;
    /// Loudness 0..1; playing sounds follow a change within the frame (SetVolume: at once).
    float volume = 1.f;
    /// The clip repeats until stopped.
    bool loop = false;
    /// Plays the clip each time the source is shown.
    bool playOnAwake = true;

    /// Plays the clip from its start (restarting it if it plays), looping when `loop` is set.
    void Play();
    /// Plays a clip once on top of whatever the source plays, at volume × volumeScale.
    void PlayOneShot(std::string_view clipPath, float volumeScale = 1.f);
    /// Makes this the source's clip; a different clip stops the one playing.
    void SetClip(std::string clipPath);
    /// Stops the clip and every one-shot.
    void Stop();
    /// Sets `volume` and applies it to what plays now.
    void SetVolume(float v);

    /// The clip or a one-shot is playing.
    bool isPlaying() const;
    /// The source's own clip is playing.
    bool isClipPlaying() const;
    /// One-shots still playing.
    int oneShotsPlaying() const;
    /// Seconds into the source's own clip (0 when it is not playing).
    double time() const;

    ~AudioSource() override;
    void OnShown() override;
    void OnHidden() override;
    void OnLateUpdate() override;

private:
    struct OneShot {
        AudioVoice voice;
        float scale = 1.f;
    };

    double Now() const;
    bool MayPlay(std::string_view what);
    std::shared_ptr<const AudioClip> Load(std::string_view path);
    void ApplyVolume();

    AudioVoice main_;
    std::vector<OneShot> shots_;
    float appliedVolume_ = 1.f;
};

}  // namespace sq
