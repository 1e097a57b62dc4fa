#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/assets/AssetError.h"
#include "platform/audio/AudioClip.h"
#include "support/TempDir.h"

namespace sq {
namespace {

using test::AudioFixture;

// A driver no SDL build has: opening it fails the way a machine without a sound card does.
constexpr const char* kNoSuchDriver = "no-such-sound-card";

class AudioSystemTest : public AudioFixture {};

TEST_F(AudioSystemTest, OpensOnceOnTheDriverTheEnvironmentNames) {
    const char* env = std::getenv("SDL_AUDIODRIVER");
    if (!env || std::string(env) != "dummy") GTEST_SKIP() << "run through ctest (SDL_AUDIODRIVER=dummy)";
    EXPECT_EQ(audio().output(), AudioOutput::Open);
    EXPECT_EQ(audio().driver(), "dummy");
    EXPECT_EQ(audio().channelCount(), AudioSystem::kMixChannels);
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    EXPECT_EQ(frequency, AudioSystem::kFrequencyHz);
    EXPECT_EQ(channels, AudioSystem::kOutputChannels);
    EXPECT_EQ(Mix_AllocateChannels(-1), AudioSystem::kMixChannels);
    // Opening again keeps the first choice.
    EXPECT_TRUE(audio().Open(AudioSettings{kNoSuchDriver, false}));
    EXPECT_EQ(audio().driver(), "dummy");
    EXPECT_EQ(Warnings(), 0) << LogText();
}

TEST_F(AudioSystemTest, WithoutADeviceTheGamePlaysOnSilently) {
    EXPECT_TRUE(Reopen(AudioSettings{kNoSuchDriver, true}));
    EXPECT_EQ(audio().output(), AudioOutput::Silent);
    EXPECT_EQ(audio().driver(), "dummy");
    EXPECT_EQ(Warnings(), 1) << LogText();
    EXPECT_EQ(Warnings(kNoSuchDriver), 1) << LogText();

    // Sounds are played and timed as ever, only nobody hears them.
    AudioSource& s = MakeSource();
    s.clip = test::kPictureOut;
    s.Play();
    s.PlayOneShot(test::kShutter);
    EXPECT_TRUE(s.isClipPlaying());
    EXPECT_EQ(s.oneShotsPlaying(), 1);
    StepSeconds(audio().Clip(test::kShutter)->length() + step());
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(AudioSystemTest, WithNoOutputAtAllNothingPlaysAndNothingBreaks) {
    EXPECT_FALSE(Reopen(AudioSettings{kNoSuchDriver, false}));
    EXPECT_EQ(audio().output(), AudioOutput::Off);
    EXPECT_EQ(Warnings(), 1) << LogText();
    EXPECT_EQ(Warnings(kNoSuchDriver), 1) << LogText();

    AudioSource& s = MakeSource();
    s.clip = test::kMusic;
    s.loop = true;
    s.Play();
    s.PlayOneShot(test::kButton);
    s.SetVolume(0.5f);
    StepFrames(3);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    s.Stop();
    EXPECT_EQ(audio().Clip(test::kButton), nullptr);
    // A missing file is still a missing file.
    EXPECT_THROW(audio().Clip("sounds/missing.wav"), AssetError);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(Errors(), 0) << LogText();

    // Closing and opening again recovers a working output.
    EXPECT_TRUE(Reopen(AudioSettings{}));
    s.Play();
    EXPECT_TRUE(s.isClipPlaying());
}

// With no output a play has nothing to play, and must not read the sound's file each time (a
// read is a file-system walk in the browser, where the output stays off in a headless run); a
// Close forgets the verdict, so the file is read again after it.
TEST_F(AudioSystemTest, WithNoOutputASoundFileIsCheckedOnceUntilTheOutputCloses) {
    test::TempDir dir;
    dir.Write(test::kButton, root().ReadBytes(test::kButton));
    const AssetRoot copy(dir.Path());
    audio().SetAssetRoot(&copy);
    ASSERT_FALSE(Reopen(AudioSettings{kNoSuchDriver, false}));

    EXPECT_EQ(audio().Clip(test::kButton), nullptr);
    // The file breaks after it was checked: the output that is off still plays nothing, quietly.
    dir.Write(test::kButton, std::string_view("not a sound at all"));
    AudioSource& s = MakeSource();
    s.PlayOneShot(test::kButton);
    EXPECT_EQ(audio().Clip(test::kButton), nullptr);
    EXPECT_EQ(Errors(), 0) << LogText();

    Reopen(AudioSettings{kNoSuchDriver, false});
    EXPECT_THROW(audio().Clip(test::kButton), AssetError);
    audio().SetAssetRoot(&root());
}

// A run nobody hears only times its sounds: the sources see the same playing state and times as
// with the sounds decoded, and the mixer is handed nothing.
TEST_F(AudioSystemTest, ATimedOutputPlaysLikeADecodedOneWithoutFeedingTheMixer) {
    struct Seen {
        bool clipPlaying;
        int oneShots;
        double time;
        int busy;
    };
    auto play = [&](bool decode, int& mixerChannels) {
        EXPECT_TRUE(Reopen(AudioSettings{"", true, decode}));
        AudioSource& s = MakeSource(decode ? "Decoded" : "Timed");
        s.clip = test::kPictureOut;
        s.Play();
        s.PlayOneShot(test::kShutter);
        s.PlayOneShot(test::kButton);
        mixerChannels = test::MixerChannelsPlaying();
        std::vector<Seen> seen;
        const double now = scene().time().realtime();
        for (const double at : {0.05, 0.2, 0.5, 1.0}) {
            StepSeconds(at - (scene().time().realtime() - now));
            seen.push_back({s.isClipPlaying(), s.oneShotsPlaying(), s.time(), audio().BusyChannels(scene().time().realtime())});
        }
        s.Stop();
        return seen;
    };
    int decodedChannels = 0;
    int timedChannels = 0;
    const std::vector<Seen> decoded = play(true, decodedChannels);
    const std::vector<Seen> timed = play(false, timedChannels);
    EXPECT_EQ(decodedChannels, 3);
    EXPECT_EQ(timedChannels, 0);
    ASSERT_EQ(timed.size(), decoded.size());
    for (size_t i = 0; i < timed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(timed[i].clipPlaying, decoded[i].clipPlaying);
        EXPECT_EQ(timed[i].oneShots, decoded[i].oneShots);
        EXPECT_NEAR(timed[i].time, decoded[i].time, 1e-9);
        EXPECT_EQ(timed[i].busy, decoded[i].busy);
    }
    // The states seen change on the way: the button ends first, then the picture, then the shutter.
    EXPECT_EQ(decoded.front().oneShots, 2);
    EXPECT_TRUE(decoded[1].clipPlaying);
    EXPECT_FALSE(decoded[2].clipPlaying);
    EXPECT_EQ(decoded.back().busy, 0);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(AudioSystemTest, StaleVoicesAreHarmless) {
    auto clip = audio().Clip(test::kPictureOut);
    const AudioVoice v = audio().Start(clip, false, 1.f, 0.0);
    ASSERT_TRUE(v);
    EXPECT_TRUE(audio().IsPlaying(v, 0.1));
    EXPECT_FALSE(audio().IsPlaying(v, clip->length()));
    audio().Stop(v);
    // The channel goes to the next sound; the old handle must not reach it.
    const AudioVoice w = audio().Start(clip, true, 1.f, 0.0);
    ASSERT_TRUE(w);
    EXPECT_EQ(w.channel, v.channel);
    audio().Stop(v);
    audio().SetVolume(v, 0.f);
    EXPECT_TRUE(audio().IsPlaying(w, 5.0));
    EXPECT_EQ(test::MixerPlayingVolumes(), std::vector<int>({128}));
    // Handles from before a Close never match again.
    Reopen(AudioSettings{});
    const AudioVoice x = audio().Start(audio().Clip(test::kPictureOut), true, 1.f, 0.0);
    EXPECT_FALSE(audio().IsPlaying(w, 0.0));
    EXPECT_TRUE(audio().IsPlaying(x, 0.0));
}

}  // namespace
}  // namespace sq
