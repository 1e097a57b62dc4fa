// Callback-only sequences: steps at their times, loops, stopping, and the zero-length
// completion sequence of the quest popup.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"

namespace sq::test {
namespace {

TEST_F(TweenTest, SequenceStepsRunAtTheirTimes) {
    struct Case {
        int loops;
        float delay;
        Events expected;
    };
    // A at 0, B at 0.1 s, C at 0.15 s; 60 frames a second.
    const Case cases[] = {
        {1, 0.f, {"A@1", "B@6", "C@9", "done@9"}},
        {1, 0.05f, {"A@3", "B@9", "C@12", "done@12"}},
        // The second loop begins in the frame the first ends, so its A runs in that frame too.
        {2, 0.f, {"A@1", "B@6", "C@9", "A@9", "B@15", "C@18", "done@18"}},
    };
    for (const Case& c : cases) {
        Scene s;
        s.time().SetFixedStep(step());
        TweenListener* l = s.CreateObject("L").AddComponent<TweenListener>();
        Events got;
        const auto note = [&](const char* what) {
            return Callback<>::Lambda(l, [&got, &s, what] {
                got.push_back(std::string(what) + "@" + std::to_string(s.time().frameCount()));
            });
        };
        Tweens::Sequence(s)
            .AppendCallback(note("A"))
            .AppendInterval(0.1f)
            .AppendCallback(note("B"))
            .AppendInterval(0.05f)
            .AppendCallback(note("C"))
            .SetDelay(c.delay)
            .SetLoops(c.loops)
            .OnComplete(note("done"));
        for (int f = 0; f < 30; ++f) s.Tick();
        EXPECT_EQ(got, c.expected) << c.loops << " loops, delay " << c.delay;
    }
}

TEST_F(TweenTest, ZeroLengthStepsRunTogetherAtTheNextTweenPhaseInRealTime) {
    // The quest popup's completion: two steps of no length, built during a frame and played
    // independent of the time scale (which is 0 here), run one after the other next frame.
    time().SetTimeScale(0.f);
    UpdateHook* hook = scene().CreateObject("Popup").AddComponent<UpdateHook>();
    hook->update = [&](UpdateHook&) {
        if (frame() != 2) return;
        Tweens::Sequence()
            .AppendCallback(Note("burst"))
            .AppendCallback(Note("show next"))
            .SetUpdate(true);
        Tweens::Sequence().AppendInterval(0.05f).AppendCallback(Note("game time"));
        events.push_back("built@2");
    };
    StepFrames(30);
    EXPECT_EQ(events, (Events{"built@2", "burst@3", "show next@3"}));
}

TEST_F(TweenTest, StoppingASequence) {
    // A step that kills its own sequence: the later steps and the completion do not run.
    TweenSequence self = Tweens::Sequence();
    self.AppendCallback(Note("A"))
        .AppendCallback(Callback<>::Lambda(&listener(), [&] { self.Kill(); }))
        .AppendCallback(Note("C"))
        .AppendInterval(0.05f)
        .AppendCallback(Note("D"))
        .OnComplete(Note("done"));
    // Completing runs the steps not yet run, then the completion, inside the call.
    TweenSequence later = Tweens::Sequence();
    later.AppendCallback(Note("x"))
        .AppendInterval(0.1f)
        .AppendCallback(Note("y"))
        .AppendInterval(0.1f)
        .AppendCallback(Note("z"));
    later.OnComplete(Note("later done"));
    StepFrames(8);
    EXPECT_EQ(events, (Events{"A@1", "x@1", "y@6"}));
    later.Kill(true);
    EXPECT_EQ(events, (Events{"A@1", "x@1", "y@6", "z@8", "later done@8"}));
    StepFrames(10);
    EXPECT_EQ(events.size(), 5u);
    EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(TweenTest, ASequenceStepWhoseReceiverIsGoneIsSkipped) {
    TweenListener* gone = scene().CreateObject("Gone").AddComponent<TweenListener>();
    Tweens::Sequence()
        .AppendCallback(Note("kept"))
        .AppendInterval(0.05f)
        .AppendCallback(Note("skipped", gone))
        .AppendCallback(Note("end"));
    StepFrames(1);
    scene().Destroy(gone->gameObject());
    StepFrames(5);
    EXPECT_EQ(events, (Events{"kept@1", "end@3"}));
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace sq::test
