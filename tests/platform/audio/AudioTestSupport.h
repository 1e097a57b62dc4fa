#pragma once
// Shared by the audio tests: a scene with the audio output opened fresh for each test on the
// test asset root, and what the mixer itself reports (not our own bookkeeping).
#include <string>
#include <vector>

#include "platform/assets/AssetRoot.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/SceneFixture.h"

namespace sq::test {

/// The test asset root holds the game's own WAVs and the sound theme's OGGs under sounds/.
constexpr const char* kButton = "sounds/button.wav";           // 0.075 s
constexpr const char* kPictureOut = "sounds/picture_out.wav";  // 0.42 s
constexpr const char* kMusic = "sounds/music_loop.ogg";        // 20 s
constexpr const char* kShutter = "sounds/camera-shutter.oga";
constexpr const char* kComplete = "sounds/complete.oga";

class AudioFixture : public SceneFixture {
protected:
    AudioFixture();
    ~AudioFixture() override;
    void TearDown() override;

    AudioSystem& audio() { return AudioSystem::Instance(); }
    const AssetRoot& root() const { return root_; }
    /// Closes the output and opens it again with these settings (the log is cleared first).
    bool Reopen(const AudioSettings& settings);
    /// A source on a new object, with playOnAwake off so that the test decides what plays.
    AudioSource& MakeSource(const std::string& name = "Speaker");

private:
    AssetRoot root_;
};

/// Mixer channels that are playing, as SDL_mixer sees them.
int MixerChannelsPlaying();
/// SDL_mixer's volume (0..128) of each playing channel, lowest channel first.
std::vector<int> MixerPlayingVolumes();
/// Length in seconds read straight from the file (WAV header, or stb_vorbis for Ogg), not through
/// the mixer.
double LengthFromFile(const AssetRoot& root, const std::string& path);

}  // namespace sq::test
