#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/assets/SceneLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace sq {
namespace {

using test::AudioFixture;

class AudioSourceTest : public AudioFixture {
protected:
    // Needs an open output: with the output off, Clip returns null for a good file and there is no
    // length to read.
    double Length(const char* path) { return audio().Clip(path)->length(); }
    double Now() { return time().realtime(); }
};

TEST_F(AudioSourceTest, OneShotsPlayOnTopOfALoopingClip) {
    AudioSource& s = MakeSource();
    s.clip = test::kMusic;
    s.loop = true;
    s.Play();
    // Two effects in the same frame (the shutter's press and its sound) both play.
    s.PlayOneShot(test::kButton);
    s.PlayOneShot(test::kPictureOut);
    EXPECT_TRUE(s.isClipPlaying());
    EXPECT_EQ(s.oneShotsPlaying(), 2);
    // One channel for the looping music plus one for each of the two effects.
    EXPECT_EQ(audio().BusyChannels(Now()), 3);
    EXPECT_EQ(test::MixerChannelsPlaying(), 3);

    // Past the button's length only the picture and the music remain; past both, the music.
    StepSeconds(Length(test::kButton) + step());
    EXPECT_EQ(s.oneShotsPlaying(), 1);
    EXPECT_TRUE(s.isClipPlaying());
    // The picture sound started together with the button, so by now about 0.075 s + 0.42 s have
    // passed since its start, well beyond its 0.42 s.
    StepSeconds(Length(test::kPictureOut));
    EXPECT_EQ(s.oneShotsPlaying(), 0);
    EXPECT_TRUE(s.isClipPlaying());
    EXPECT_TRUE(s.isPlaying());
    // Finished effects gave their channels back to the mixer.
    EXPECT_EQ(audio().BusyChannels(Now()), 1);
    EXPECT_EQ(test::MixerChannelsPlaying(), 1);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(AudioSourceTest, PlayRestartsTheClipOnItsChannel) {
    AudioSource& s = MakeSource();
    s.SetClip(test::kMusic);
    s.loop = true;
    s.Play();
    StepSeconds(0.5);
    EXPECT_NEAR(s.time(), 0.5, 1e-9);
    s.Play();
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_TRUE(s.isClipPlaying());
    // Still one channel: a restart that took a second channel without giving up the first would
    // show 2 here.
    EXPECT_EQ(audio().BusyChannels(Now()), 1);
    EXPECT_EQ(test::MixerChannelsPlaying(), 1);
}

TEST_F(AudioSourceTest, ClipsEndOrLoopAsSet) {
    const double length = Length(test::kPictureOut);
    struct Case {
        bool loop;
        bool playingAfter;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.loop ? "looping" : "once");
        AudioSource& s = MakeSource();
        s.clip = test::kPictureOut;
        s.loop = c.loop;
        s.Play();
        const double start = Now();
        // One and a half lengths end inside the second round of the loop: for a 0.42 s clip that
        // is 0.63 s after the start, so the position is 0.21 s. Without looping the clip is over
        // and its time reads 0.
        StepSeconds(length * 1.5);
        // Measured from the clock instead of taken as length * 1.5, so the expected position holds
        // however the steps add up.
        const double elapsed = Now() - start;
        EXPECT_EQ(s.isClipPlaying(), c.playingAfter);
        EXPECT_NEAR(s.time(), c.loop ? elapsed - length : 0.0, 1e-9);
        // The looping source would otherwise keep its channel and spoil the zero count after the
        // loop.
        s.Stop();
    }
    EXPECT_EQ(test::MixerChannelsPlaying(), 0);
}

TEST_F(AudioSourceTest, StopEndsTheClipAndTheOneShots) {
    AudioSource& s = MakeSource();
    s.clip = test::kMusic;
    s.loop = true;
    s.Play();
    s.PlayOneShot(test::kPictureOut);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotsPlaying(), 0);
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_EQ(audio().BusyChannels(Now()), 0);
    EXPECT_EQ(test::MixerChannelsPlaying(), 0);
}

TEST_F(AudioSourceTest, HidingOrDestroyingStopsEverything) {
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> hide;
    };
    // The two destroying cases also step a frame, because Destroy only marks its target and the
    // deletion follows in the frame step. The other three must silence the source at once, with no
    // step in between.
    const std::vector<Case> cases = {
        {"component disabled", [](AudioSource& s) { s.SetEnabled(false); }},
        {"object deactivated", [](AudioSource& s) { s.gameObject().SetActive(false); }},
        {"parent deactivated", [](AudioSource& s) { s.gameObject().parent()->SetActive(false); }},
        {"component destroyed", [this](AudioSource& s) { scene().Destroy(s); StepFrames(1); }},
        {"object destroyed", [this](AudioSource& s) { scene().Destroy(s.gameObject()); StepFrames(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& parent = scene().CreateObject("Parent");
        SceneObject& child = scene().CreateObject("Speaker", &parent);
        // Inactive while the component is added, so that clip and loop are set before activation
        // starts the clip.
        child.SetActive(false);
        AudioSource& s = *child.AddComponent<AudioSource>();
        s.clip = test::kMusic;
        s.loop = true;
        child.SetActive(true);  // plays on awake
        s.PlayOneShot(test::kPictureOut);
        // Both sounds must really be running first, or the zero counts after hiding would prove
        // nothing.
        ASSERT_EQ(test::MixerChannelsPlaying(), 2);
        c.hide(s);
        EXPECT_EQ(test::MixerChannelsPlaying(), 0);
        EXPECT_EQ(audio().BusyChannels(Now()), 0);
        // The parent outlives all five ways of hiding, so destroying it clears whatever is left of
        // the case before the next one counts channels.
        scene().Destroy(parent);
        StepFrames(1);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(AudioSourceTest, PlaysOnAwakeEachTimeItIsShown) {
    SceneObject& o = scene().CreateObject("Music");
    o.SetActive(false);
    AudioSource& s = *o.AddComponent<AudioSource>();
    s.clip = test::kMusic;
    s.loop = true;
    o.SetActive(true);
    EXPECT_TRUE(s.isClipPlaying());
    s.SetEnabled(false);
    EXPECT_FALSE(s.isClipPlaying());
    s.SetEnabled(true);
    EXPECT_TRUE(s.isClipPlaying());
    EXPECT_EQ(s.time(), 0.0);

    // The flag is read at each showing, so clearing it on a source that has already played still
    // keeps the next showing silent.
    s.playOnAwake = false;
    s.SetEnabled(false);
    s.SetEnabled(true);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, VolumeReachesWhatIsPlaying) {
    AudioSource& s = MakeSource();
    s.clip = test::kMusic;
    s.loop = true;
    s.volume = 0.5f;
    s.Play();
    // Volumes map from 0..1 to SDL_mixer's 0..128, so 0.5 gives 64.
    EXPECT_EQ(test::MixerPlayingVolumes(), std::vector<int>({64}));
    s.PlayOneShot(test::kPictureOut, 0.5f);
    // A one-shot's own scale multiplies the source's volume: 0.5 * 0.5 * 128 = 32. The list runs
    // from the lowest channel up, so this order also relies on the music having taken the lower
    // channel.
    EXPECT_EQ(test::MixerPlayingVolumes(), std::vector<int>({64, 32}));
    // The effect keeps its 0.5 scale when the source changes: 1.0 * 128 = 128 for the music and
    // 0.5 * 128 = 64 for the effect.
    s.SetVolume(1.f);
    EXPECT_EQ(test::MixerPlayingVolumes(), std::vector<int>({128, 64}));
    // A plain write to the field (a tween, a scene script) is picked up within the frame.
    s.volume = 0.25f;
    StepFrames(1);
    EXPECT_EQ(test::MixerPlayingVolumes(), std::vector<int>({32, 16}));
}

TEST_F(AudioSourceTest, SetClipStopsOnlyWhenTheClipChanges) {
    AudioSource& s = MakeSource();
    s.SetClip(test::kMusic);
    s.loop = true;
    s.Play();
    StepSeconds(0.25);
    // Setting the same path again must leave the clip running from where it was, about 0.25 s in,
    // and not rewind it.
    s.SetClip(test::kMusic);
    EXPECT_TRUE(s.isClipPlaying());
    EXPECT_GT(s.time(), 0.0);
    s.SetClip(test::kShutter);
    EXPECT_FALSE(s.isClipPlaying());
    EXPECT_EQ(s.clip, test::kShutter);
    s.Play();
    EXPECT_TRUE(s.isClipPlaying());
    // Just the new clip: the music's channel was given up when the clip changed.
    EXPECT_EQ(test::MixerChannelsPlaying(), 1);
}

TEST_F(AudioSourceTest, AHiddenSourceRefusesToPlayWithOneWarning) {
    AudioSource& s = MakeSource();
    s.clip = test::kButton;
    s.SetEnabled(false);
    s.Play();
    s.PlayOneShot(test::kButton);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(test::MixerChannelsPlaying(), 0);
    // Play and PlayOneShot were both refused, yet the two refusals share one warning.
    EXPECT_EQ(Warnings("hidden"), 1) << LogText();
}

TEST_F(AudioSourceTest, ABadClipLogsOneErrorAndPlaysNothing) {
    AudioSource& s = MakeSource();
    // Three one-shots and the Play below make four attempts at the same missing file, which
    // together may log a single error.
    for (int i = 0; i < 3; ++i) s.PlayOneShot("sounds/missing.wav");
    s.clip = "sounds/missing.wav";
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Errors(), 1) << LogText();
    EXPECT_EQ(Errors("sounds/missing.wav"), 1);
    // Nothing asked: nothing played, nothing logged.
    s.clip.clear();
    s.Play();
    s.PlayOneShot("");
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(AudioSourceTest, WhenChannelsRunOutTheOldestEffectIsCutButNotALoop) {
    AudioSource& music = MakeSource("Music");
    music.clip = test::kMusic;
    music.loop = true;
    music.Play();
    AudioSource& fx = MakeSource("Effects");
    constexpr int kExtra = 5;
    // The music holds one channel, so kMixChannels - 1 effects fit beside it and the last kExtra
    // each have to cut an older one.
    const int effects = AudioSystem::kMixChannels - 1 + kExtra;
    for (int i = 0; i < effects; ++i) fx.PlayOneShot(test::kPictureOut);
    EXPECT_EQ(audio().BusyChannels(Now()), AudioSystem::kMixChannels);
    EXPECT_EQ(fx.oneShotsPlaying(), AudioSystem::kMixChannels - 1);
    EXPECT_TRUE(music.isClipPlaying());
    // Five effects were cut, but the shortage is reported once.
    EXPECT_EQ(Warnings("channels are busy"), 1) << LogText();
    // Cut effects hold nothing once they are over: every channel is free again but the music's.
    StepSeconds(Length(test::kPictureOut) + step());
    EXPECT_EQ(fx.oneShotsPlaying(), 0);
    EXPECT_EQ(audio().BusyChannels(Now()), 1);
    EXPECT_EQ(test::MixerChannelsPlaying(), 1);
}

TEST_F(AudioSourceTest, SceneFilesCheckVolumeAndClip) {
    RegisterAudioTypes();
    SceneLoader loader(root());
    auto file = [](const std::string& fields) {
        return R"({"objects": [ {"name": "Speaker", "components": [ {"type": "AudioSource", "fields": )" + fields +
               "} ]} ]}";
    };
    struct Case {
        std::string fields;
        std::string expected;  // "" = loads
    };
    const std::vector<Case> cases = {
        {R"({"clip": "sounds/music_loop.ogg", "volume": 0.3, "loop": true, "playOnAwake": true})", ""},
        {R"({"clip": "sounds/none.wav"})", "a clip that loads (sounds/none.wav: file not found"},
        {R"({"volume": 1.5})", "a volume from 0 to 1 (it is 1.5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        try {
            loader.LoadText(scene(), file(c.fields), "speaker.json");
            EXPECT_EQ(c.expected, "") << "loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_NE(c.expected, "") << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // The good one plays its looping clip at its volume from the start.
    auto* s = scene().Find("Speaker")->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isClipPlaying());
    EXPECT_EQ(test::MixerPlayingVolumes(), std::vector<int>({38}));
}

}  // namespace
}  // namespace sq
