#include "core/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/FieldJson.h"

namespace sq {

void SoundManager::Describe(TypeBuilder<SoundManager>& t) {
    t.Field("soundButton", &SoundManager::soundButton)
        .Field("soundTakePhoto", &SoundManager::soundTakePhoto)
        .Field("soundStartTakePhoto", &SoundManager::soundStartTakePhoto)
        .Field("soundShowCamera", &SoundManager::soundShowCamera)
        .Field("soundButtonTakePhoto", &SoundManager::soundButtonTakePhoto)
        .Field("soundGetPictureOut", &SoundManager::soundGetPictureOut)
        .Field("musicBackGround1", &SoundManager::musicBackGround1)
        .Field("audioSourceEffectAll", &SoundManager::audioSourceEffectAll)
        .Field("audioSourceMusicAll", &SoundManager::audioSourceMusicAll)
        // Scene bindings (buttons, animation events) may call any of the effects.
        .Operation("PlaySoundSoundButton", &SoundManager::PlaySoundSoundButton)
        .Operation("PlaySoundGetPictureOut", &SoundManager::PlaySoundGetPictureOut)
        .Operation("PlaySoundButtonTakePhoto", &SoundManager::PlaySoundButtonTakePhoto)
        .Operation("PlaySoundSoundTakePhoto", &SoundManager::PlaySoundSoundTakePhoto)
        .Operation("PlaySoundSoundStartTakePhoto", &SoundManager::PlaySoundSoundStartTakePhoto)
        .Operation("PlaySoundSoundShowCamera", &SoundManager::PlaySoundSoundShowCamera)
        .Validate([](const SoundManager& m) -> std::optional<std::string> {
            // Every sound is checked at load: a damaged one fails the scene, not the first play.
            for (const std::string* clip : {&m.soundButton, &m.soundTakePhoto, &m.soundStartTakePhoto,
                                            &m.soundShowCamera, &m.soundButtonTakePhoto, &m.soundGetPictureOut,
                                            &m.musicBackGround1}) {
                if (clip->empty()) continue;
                if (auto problem = AudioSystem::Instance().ClipProblem(*clip)) return "sounds that load (" + *problem + ")";
            }
            return std::nullopt;
        });
}

void SoundManager::PlaySoundSoundButton() { AddAndPlaySoundEffect(soundButton); }
void SoundManager::PlaySoundGetPictureOut() { AddAndPlaySoundEffect(soundGetPictureOut); }
void SoundManager::PlaySoundButtonTakePhoto() { AddAndPlaySoundEffect(soundButtonTakePhoto); }
void SoundManager::PlaySoundSoundTakePhoto() { AddAndPlaySoundEffect(soundTakePhoto); }
void SoundManager::PlaySoundSoundStartTakePhoto() { AddAndPlaySoundEffect(soundStartTakePhoto); }
void SoundManager::PlaySoundSoundShowCamera() { AddAndPlaySoundEffect(soundShowCamera); }

// Starts the default music through the same check as later changes, so a source already set to
// this clip is left alone.
void SoundManager::OnFirstFrame() { ChangeSoundBackground(musicBackGround1); }

void SoundManager::AddAndPlaySoundEffect(const std::string& clipInput) {
    // The effect source's own clip is not an effect: playing it on top of itself would double it.
    if (clipInput.empty() || clipInput == audioSourceEffectAll->clip) return;
    audioSourceEffectAll->PlayOneShot(clipInput);
}

// Plays the clip without the checks of AddAndPlaySoundEffect: an empty string or the source's own
// clip is passed on as well.
void SoundManager::PlayEffectSound(const std::string& clipInput) { audioSourceEffectAll->PlayOneShot(clipInput); }

// Goes back to the default music after another track; while that track is already set, the call
// changes nothing.
void SoundManager::PlayMusicSound() { ChangeSoundBackground(musicBackGround1); }

void SoundManager::ChangeSoundBackground(const std::string& audioClipInput) {
    // Asking for the music already set must not restart it.
    if (audioClipInput.empty() || audioClipInput == audioSourceMusicAll->clip) return;
    // The clip is replaced before Play, so that playback starts with the new track.
    audioSourceMusicAll->SetClip(audioClipInput);
    audioSourceMusicAll->Play();
}

}  // namespace sq
