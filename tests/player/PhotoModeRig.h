#pragma once
// The player rig with the parts of photo mode: the animated model (the game's player model and
// animation controller) with its PlayerModelControl and the printed photo in its hands, and the
// sound manager with an effect and a music source, all on the game's own content.
#include <string>

#include "core/SoundManager.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "player/PlayerModelControl.h"
#include "player/PlayerRig.h"

namespace sq::test {

class PhotoModeRig : public PlayerRig {
protected:
    static constexpr const char* kShutterButtonSound = "sounds/shutter_button.wav";
    static constexpr const char* kShutterSound = "sounds/button.wav";
    static constexpr const char* kPictureOutSound = "sounds/picture_out.wav";
    static constexpr const char* kMusic = "sounds/music_loop.ogg";
    /// Real seconds of the photo sequence's steps after the shutter.
    static constexpr double kShowAt = 1.2, kEndAt = 3.2;

    PhotoModeRig() {
        RegisterAnimTypes();
        RegisterAudioTypes();
        AnimationSystem::SetAssetRoot(&GameAssets());
        AudioSystem::Instance().Close();
        AudioSystem::Instance().SetAssetRoot(&GameAssets());
        AudioSystem::Instance().Open();
    }
    void TearDown() override {
        // The scene goes first: its sources stop while the output is still open.
        PlayerRig::TearDown();
        AudioSystem::Instance().Close();
        AudioSystem::Instance().SetAssetRoot(nullptr);
        AnimationSystem::SetAssetRoot(nullptr);
    }

    /// Loads the rig with the model and the sounds, and runs the first frames.
    void LoadPhotoMode() {
        Load(Json::object(), R"(, "_playerModelControl": "playerModel")", std::string(R"(,
            {"id": "playerModel", "name": "Player Model", "model": "models/player.glb", "components": [
                {"type": "Animator", "fields": {"controller": "anim/player.anim.json"}},
                {"type": "PlayerModelControl", "fields": {"photo": "printed", "_playerManager": "player",
                                                          "_animatorPlayer": "playerModel"}}]},
            {"id": "printed", "name": "Printed Photo", "active": false},
            {"id": "fx", "name": "Effects", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]},
            {"id": "music", "name": "Music", "components": [
                {"type": "AudioSource", "fields": {"playOnAwake": false, "loop": true}}]},
            {"id": "sound", "name": "Sound", "components": [{"type": "SoundManager", "fields": {
                "soundButtonTakePhoto": ")") + kShutterButtonSound + R"(", "soundTakePhoto": ")" + kShutterSound +
                                                R"(", "soundGetPictureOut": ")" + kPictureOutSound +
                                                R"(", "musicBackGround1": ")" + kMusic + R"(",
                "audioSourceEffectAll": "fx", "audioSourceMusicAll": "music"}}]})");
        StepFrames(1);
    }

    PlayerManager& hub() { return *player().GetComponent<PlayerManager>(); }
    CameraPhotoController& photo() { return *scene().Find("Photo Controller")->GetComponent<CameraPhotoController>(); }
    PlayerModelControl& model() { return *scene().Find("Player Model")->GetComponent<PlayerModelControl>(); }
    Animator& animator() { return *scene().Find("Player Model")->GetComponent<Animator>(); }
    AudioSource& effects() { return *scene().Find("Effects")->GetComponent<AudioSource>(); }
    AudioSource& music() { return *scene().Find("Music")->GetComponent<AudioSource>(); }
    const std::string& State() { return animator().currentStateName(); }
    /// Whether a camera-canvas child ("Camera Controls", "Exit Button", ...) is active itself.
    bool Shown(const std::string& canvasChild) {
        return scene().FindByPath("/Camera Canvas/" + canvasChild)->activeSelf();
    }
    bool PhotoInHands() { return scene().FindByPath("/Printed Photo")->activeSelf(); }
};

}  // namespace sq::test
