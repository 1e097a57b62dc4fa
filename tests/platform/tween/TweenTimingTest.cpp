// When tweens move: the flash timeline, completion frames, loops without drift, time scale,
// and the first advance of tweens made during a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"

namespace sq::test {
namespace {

using Samples = std::vector<std::pair<uint64_t, float>>;

// Steps and durations that are exact binary fractions, so loop sums compare with ==.
constexpr double kStep64 = 1.0 / 64.0;

TEST_F(TweenTest, FlashGoesUpThenBackDownAndEndsAtItsStartValue) {
    // Photo flash: alpha 0 -> 1 over 0.05 s, two yoyo loops, out-expo, at 60 frames a second.
    Image* flash = scene().CreateObject("Flash").AddComponent<Image>();
    flash->color = Color(1.f, 1.f, 1.f, 0.f);
    Tweens::Alpha(*flash, 1.f, 0.05f)
        .SetEase(Ease::OutExpo)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Note("done"));
    const auto outExpo = [](float t) { return 1.f - std::exp2(-10.f * t); };
    // Frames 1-3 climb (0.05 s), frames 4-6 fall back (0.1 s), mirroring the climb.
    const float expected[] = {outExpo(1.f / 3.f), outExpo(2.f / 3.f), 1.f,
                              outExpo(2.f / 3.f), outExpo(1.f / 3.f), 0.f};
    for (int f = 0; f < 6; ++f) {
        StepFrames(1);
        EXPECT_NEAR(flash->color.a, expected[f], 1e-5f) << "frame " << frame();
        EXPECT_EQ(flash->color.r, 1.f);
    }
    EXPECT_EQ(flash->color.a, 0.f);
    EXPECT_EQ(events, (Events{"done@6"}));
    EXPECT_FALSE(Tweens::IsTweening(flash->gameObject()));
    StepFrames(3);
    EXPECT_EQ(flash->color.a, 0.f);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(TweenTest, YoyoEndsWhereItStartedForEvenLoopsAndAtTheEndForOdd) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    const Case cases[] = {{1, LoopType::Yoyo, 3.f},
                          {2, LoopType::Yoyo, 1.f},
                          {3, LoopType::Yoyo, 3.f},
                          {2, LoopType::Restart, 3.f},
                          {0, LoopType::Restart, 3.f}};  // 0 loops counts as one
    for (const Case& c : cases) {
        SceneObject& o = scene().CreateObject("Mover");
        o.transform().SetLocalPosition(Vec3(1.f, 0.f, 0.f));
        Tweens::MoveLocal(o, Vec3(3.f, 0.f, 0.f), 0.1f).SetLoops(c.loops, c.type);
        StepFrames(6 * std::max(1, c.loops));
        EXPECT_EQ(o.transform().localPosition(), Vec3(c.end, 0.f, 0.f)) << c.loops << " loops";
        EXPECT_FALSE(Tweens::IsTweening(o)) << c.loops << " loops";
    }
}

TEST_F(TweenTest, CompletionRunsInTheFrameTheLastLoopEnds) {
    struct Case {
        float duration;
        float delay;
        int loops;
        float timeScale;
        double step;
        uint64_t frame;
    };
    const Case cases[] = {
        {0.1f, 0.f, 1, 1.f, 1.0 / 60.0, 6},
        {0.f, 0.f, 1, 1.f, 1.0 / 60.0, 1},  // no duration: done on the first advance
        {0.f, 0.f, 3, 1.f, 1.0 / 60.0, 1},  // ... also with loops
        {0.f, 0.1f, 1, 1.f, 1.0 / 60.0, 6},
        {0.1f, 0.05f, 1, 1.f, 1.0 / 60.0, 9},  // the delay's left-over time counts
        {0.1f, 0.f, 3, 1.f, 1.0 / 60.0, 18},
        {0.1f, 0.f, 1, 0.5f, 1.0 / 60.0, 12},
        {0.1f, 0.f, 1, 1.f, 1.0 / 30.0, 3},
        {0.12f, 0.f, 1, 1.f, 1.0 / 60.0, 8},  // 7.2 frames: ends in the 8th
        // 5000 loops of 10 us: many loops per frame, still ending exactly at 0.05 s.
        {0.00001f, 0.f, 5000, 1.f, 1.0 / 60.0, 3},
    };
    for (const Case& c : cases) {
        Scene s;
        s.time().SetFixedStep(c.step);
        s.time().SetTimeScale(c.timeScale);
        TweenListener* l = s.CreateObject("L").AddComponent<TweenListener>();
        std::vector<uint64_t> done;
        Tweens::Value(*l, 0.f, 1.f, c.duration, Callback<float>())
            .SetDelay(c.delay)
            .SetLoops(c.loops)
            .OnComplete(Callback<>::Lambda(l, [&] { done.push_back(s.time().frameCount()); }));
        for (int f = 0; f < 40; ++f) s.Tick();
        EXPECT_EQ(done, std::vector<uint64_t>{c.frame})
            << "duration " << c.duration << " delay " << c.delay << " loops " << c.loops
            << " scale " << c.timeScale << " step " << c.step;
    }
}

TEST_F(TweenTest, EndlessLoopsKeepTheirPhaseExactly) {
    // 0.125 s loops on 3/64 s frames: loops end mid-frame, so a tween that dropped the time
    // left over at each loop end would fall behind; after 100 loops (frame 267) the phase is
    // exactly 1/64 s.
    SetStep(3.0 / 64.0);
    Samples restart, yoyo;
    Tweens::Value(listener(), 0.f, 1.f, 0.125f, Recorder(restart))
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    Tweens::Value(listener(), 0.f, 1.f, 0.125f, Recorder(yoyo))
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    StepFrames(400);
    ASSERT_EQ(restart.size(), 400u);
    ASSERT_EQ(yoyo.size(), 400u);
    for (int n = 1; n <= 400; ++n) {
        const int units = (3 * n) % 8;  // 64ths of a second into the loop
        const int twoLoops = (3 * n) % 16;
        const float up = static_cast<float>(units) / 8.f;
        const float triangle = static_cast<float>(twoLoops <= 8 ? twoLoops : 16 - twoLoops) / 8.f;
        ASSERT_EQ(restart[n - 1].second, up) << "frame " << n;
        ASSERT_EQ(yoyo[n - 1].second, triangle) << "frame " << n;
    }
    EXPECT_EQ(restart[266].second, 0.125f);  // 100 loops and 1/64 s
    EXPECT_EQ(tweens().Count(), 2u);         // endless: never complete
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensOnly) {
    SetStep(kStep64);
    SceneObject& game = scene().CreateObject("Game");
    SceneObject& real = scene().CreateObject("Real");
    Tweens::MoveLocal(game, Vec3(1.f, 0.f, 0.f), 0.25f)
        .SetEase(Ease::Linear)
        .OnComplete(Note("game"));
    Tweens::MoveLocal(real, Vec3(1.f, 0.f, 0.f), 0.25f)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete(Note("real"));
    StepFrames(4);  // a quarter of the way
    time().SetTimeScale(0.f);
    StepFrames(60);
    EXPECT_EQ(game.transform().localPosition(), Vec3(0.25f, 0.f, 0.f));
    EXPECT_TRUE(Tweens::IsTweening(game));
    EXPECT_EQ(real.transform().localPosition(), Vec3(1.f, 0.f, 0.f));
    EXPECT_EQ(events, (Events{"real@16"}));
    // Half speed: the rest takes 24 frames instead of 12.
    time().SetTimeScale(0.5f);
    StepFrames(23);
    EXPECT_TRUE(Tweens::IsTweening(game));
    StepFrames(1);
    EXPECT_EQ(game.transform().localPosition(), Vec3(1.f, 0.f, 0.f));
    EXPECT_EQ(events, (Events{"real@16", "game@88"}));
}

TEST_F(TweenTest, TweensMadeDuringAFrameFirstAdvanceInTheNextFramesTweenPhase) {
    // From a completion callback (inside the tween phase) and from a per-frame update: neither
    // moves in the frame it was made, and each first moves by one whole step.
    Samples chained, fromUpdate;
    Tweens::Value(listener(), 0.f, 1.f, 0.05f, Callback<float>())
        .OnComplete(Callback<>::Lambda(&listener(), [&] {
            Tweens::Value(listener(), 0.f, 3.f, 0.05f, Recorder(chained)).SetEase(Ease::Linear);
        }));
    UpdateHook* hook = scene().CreateObject("Hook").AddComponent<UpdateHook>();
    hook->update = [&](UpdateHook& h) {
        if (frame() == 2)
            Tweens::Value(h, 0.f, 3.f, 0.05f, Recorder(fromUpdate)).SetEase(Ease::Linear);
    };
    StepFrames(8);
    // The first tween completes in frame 3.
    ASSERT_EQ(chained.size(), 3u);
    EXPECT_EQ(chained[0].first, 4u);
    EXPECT_NEAR(chained[0].second, 1.f, 1e-5f);
    EXPECT_EQ(chained[2], std::make_pair(uint64_t{6}, 3.f));
    ASSERT_EQ(fromUpdate.size(), 3u);
    EXPECT_EQ(fromUpdate[0].first, 3u);
    EXPECT_NEAR(fromUpdate[0].second, 1.f, 1e-5f);
    EXPECT_EQ(fromUpdate[2], std::make_pair(uint64_t{5}, 3.f));
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
    SetStep(kStep64);
    SceneObject& o = scene().CreateObject("Mover");
    Tweens::MoveLocal(o, Vec3(0.f, 0.f, 2.f), 0.125f).SetDelay(0.0625f).SetEase(Ease::Linear);
    StepFrames(2);
    EXPECT_TRUE(Tweens::IsTweening(o));
    EXPECT_EQ(o.transform().localPosition(), Vec3(0.f));
    o.transform().SetLocalPosition(Vec3(0.f, 0.f, 1.f));  // moved by something else meanwhile
    StepFrames(2);                                        // the delay ends exactly at frame 4
    EXPECT_EQ(o.transform().localPosition(), Vec3(0.f, 0.f, 1.f));
    StepFrames(4);
    EXPECT_EQ(o.transform().localPosition(), Vec3(0.f, 0.f, 1.5f));
    StepFrames(4);
    EXPECT_EQ(o.transform().localPosition(), Vec3(0.f, 0.f, 2.f));
    EXPECT_FALSE(Tweens::IsTweening(o));
}

}  // namespace
}  // namespace sq::test
