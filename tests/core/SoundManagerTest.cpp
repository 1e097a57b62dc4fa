// The sound manager on the game's own sounds, through the mixer's silent driver.
#include <gtest/gtest.h>

#include <string>

#include "core/CoreTypes.h"
#include "core/SoundManager.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "support/TestScene.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

constexpr const char* kButton = "sounds/button.wav";
constexpr const char* kShutterButton = "sounds/shutter_button.wav";
constexpr const char* kPictureOut = "sounds/picture_out.wav";
constexpr const char* kMusic = "sounds/music_loop.ogg";

// Every test shares the one AudioSystem instance, so the fixture reopens it on the game's assets
// and closes it afterwards.
class SoundManagerTest : public test::SceneFixture {
protected:
    // Closes whatever was open before changing the root, and opens last so that the system starts
    // with the root in place. The system is given a pointer to root_, which dies with the fixture,
    // so TearDown has to take it back.
    SoundManagerTest() : root_(SQ_GAME_ASSETS) {
        RegisterCoreTypes();
        RegisterAudioTypes();
        AudioSystem::Instance().Close();
        AudioSystem::Instance().SetAssetRoot(&root_);
        AudioSystem::Instance().Open();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        AudioSystem::Instance().Close();
        AudioSystem::Instance().SetAssetRoot(nullptr);
    }

    /// Loads the manager with its two sources; `effectClip` is the effect source's own clip.
    void Load(const std::string& effectClip = "", const std::string& music = kMusic) {
        // Neither source plays on awake, so anything heard was started by the manager. The
        // soundTakePhoto field shares the button clip, so passing kButton as effectClip makes two
        // of the manager's sounds equal to the source's own clip.
        test::LoadSceneText(scene(), R"({"objects": [
            {"id": "fx", "name": "Effects", "components": [{"type": "AudioSource",
                "fields": {"playOnAwake": false, "clip": ")" + effectClip + R"("}}]},
            {"id": "music", "name": "Music", "components": [{"type": "AudioSource",
                "fields": {"playOnAwake": false, "loop": true}}]},
            {"name": "Sound", "components": [{"type": "SoundManager", "fields": {
                "soundButton": ")" + std::string(kButton) + R"(", "soundButtonTakePhoto": ")" + kShutterButton +
                                        R"(", "soundTakePhoto": ")" + kButton + R"(",
                "soundGetPictureOut": ")" + kPictureOut + R"(", "musicBackGround1": ")" + music + R"(",
                "audioSourceEffectAll": "fx", "audioSourceMusicAll": "music"}}]}]})");
    }
    SoundManager& sound() { return *scene().Find("Sound")->GetComponent<SoundManager>(); }
    AudioSource& effects() { return *scene().Find("Effects")->GetComponent<AudioSource>(); }
    AudioSource& music() { return *scene().Find("Music")->GetComponent<AudioSource>(); }

private:
    AssetRoot root_;
};

TEST_F(SoundManagerTest, FirstFrameStartsTheMusicAndAskingAgainDoesNotRestartIt) {
    Load();
    EXPECT_FALSE(music().isClipPlaying());
    StepFrames(1);
    EXPECT_TRUE(music().isClipPlaying());
    EXPECT_EQ(music().clip, kMusic);
    StepSeconds(0.5);
    const double at = music().time();
    // Half a second was stepped, and the bound leaves some slack. Without real progress here, a
    // restart from 0 could not be told from playing on.
    ASSERT_GT(at, 0.4);
    // Asking for the music that is already set: it plays on from where it is.
    sound().OnFirstFrame();
    // Exact equality works because no frame is stepped between the two readings.
    EXPECT_EQ(music().time(), at);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(SoundManagerTest, EffectsOfOneFrameOverlap) {
    Load();
    StepFrames(1);
    // No frame passes between these calls, so a count of 2 shows that the second sound joins the
    // first instead of replacing it.
    sound().PlaySoundButtonTakePhoto();
    sound().PlaySoundSoundTakePhoto();
    EXPECT_EQ(effects().oneShotsPlaying(), 2);
    sound().PlaySoundGetPictureOut();
    EXPECT_EQ(effects().oneShotsPlaying(), 3);
    // Each one-shot runs its own length: the shutter sounds end first, the picture plays on.
    StepSeconds(0.2);
    EXPECT_EQ(effects().oneShotsPlaying(), 1);
}

TEST_F(SoundManagerTest, EffectsThatAreMissingOrTheSourcesOwnClipAreSkipped) {
    Load(kButton);
    StepFrames(1);
    // soundButton and soundTakePhoto are the effect source's own clip; soundStartTakePhoto and
    // soundShowCamera are not set.
    for (const char* op : {"PlaySoundSoundButton", "PlaySoundSoundTakePhoto", "PlaySoundSoundStartTakePhoto",
                           "PlaySoundSoundShowCamera"}) {
        // Looked up by name, the way a scene binding reaches them, and called with an empty
        // argument.
        const Operation* o = sound().type().FindOperation(op);
        ASSERT_NE(o, nullptr) << op;
        o->call(sound(), OpArg{});
        EXPECT_EQ(effects().oneShotsPlaying(), 0) << op;
    }
    // The shutter clip differs from the source's own, so it does play. This shows that the zeros
    // above come from the skip rule and not from a source that cannot sound.
    sound().PlaySoundButtonTakePhoto();
    EXPECT_EQ(effects().oneShotsPlaying(), 1);
    EXPECT_EQ(Errors(), 0) << LogText();
}

// Every sound the manager names is checked at load: one that is missing or damaged fails the
// scene, naming the file, instead of playing on silently.
TEST_F(SoundManagerTest, ASoundThatIsMissingOrDamagedFailsTheLoad) {
    for (const char* bad : {"sounds/none.wav", "pictures/mood_happy.png"}) {
        SCOPED_TRACE(bad);
        try {
            Load("", bad);
            ADD_FAILURE() << "the scene loaded";
        } catch (const SceneLoadError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("sounds that load"), std::string::npos) << msg;
            EXPECT_NE(msg.find(bad), std::string::npos) << msg;
        }
        EXPECT_EQ(scene().Find("Sound"), nullptr) << "nothing half-loaded";
    }
}

TEST_F(SoundManagerTest, NoMusicSetPlaysNone) {
    // The second argument leaves musicBackGround1 empty. The first frame must then start nothing
    // and log no error.
    Load("", "");
    StepFrames(1);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace sq
