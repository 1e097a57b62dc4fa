#pragma once
#include <string>

#include "platform/core/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class AudioSource;

/// Plays the game's sounds through two sources: short effects, played once on top of each other,
/// and the background music, started on the first frame. Clips are asset paths ("" = none).
class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr const char* kTypeName = "SoundManager";
    static void Describe(TypeBuilder<SoundManager>& t);

    /// Generic button sound.
    std::string soundButton;
    /// The shutter.
    std::string soundTakePhoto;
    /// Start of a photo.
    std::string soundStartTakePhoto;
    /// The camera being shown.
    std::string soundShowCamera;
    /// Press of the shutter button.
    std::string soundButtonTakePhoto;
    /// The printed photo coming out.
    std::string soundGetPictureOut;
    /// The background music.
    std::string musicBackGround1;
    /// Plays the effects.
    Ref<AudioSource> audioSourceEffectAll{"audioSourceEffectAll"};
    /// Plays the music.
    Ref<AudioSource> audioSourceMusicAll{"audioSourceMusicAll"};

    /// Plays `soundButton` as an effect.
    void PlaySoundSoundButton();
    /// Plays `soundGetPictureOut` as an effect.
    void PlaySoundGetPictureOut();
    /// Plays `soundButtonTakePhoto` as an effect.
    void PlaySoundButtonTakePhoto();
    /// Plays `soundTakePhoto` as an effect.
    void PlaySoundSoundTakePhoto();
    /// Plays `soundStartTakePhoto` as an effect.
    void PlaySoundSoundStartTakePhoto();
    /// Plays `soundShowCamera` as an effect.
    void PlaySoundSoundShowCamera();

    /// Starts the background music.
    void OnFirstFrame() override;

private:
    void AddAndPlaySoundEffect(const std::string& clipInput);
    void PlayEffectSound(const std::string& clipInput);
    void PlayMusicSound();
    void ChangeSoundBackground(const std::string& audioClipInput);
};

}  // namespace sq
