// Stopping tweens: by handle or by object, with and without completing; targets and callback
// receivers that go away; callbacks that change the tween list while it is being played.
#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"

namespace sq::test {
namespace {

constexpr double kStep64 = 1.0 / 64.0;

class TweenKillTest : public TweenTest {
protected:
    TweenKillTest() {
        SetStep(kStep64);
        mover.transform().SetLocalPosition(Vec3(1.f, 0.f, 0.f));
    }
    // 0.125 s (8 frames) from x = 1 to x = 3.
    Tween Move(int loops = 1, LoopType type = LoopType::Restart) {
        return Tweens::MoveLocal(mover, Vec3(3.f, 0.f, 0.f), 0.125f)
            .SetEase(Ease::Linear)
            .SetLoops(loops, type)
            .OnComplete(Note("done"));
    }
    float x() const { return mover.transform().localPosition().x; }

    SceneObject& mover = scene().CreateObject("Mover");
};

TEST_F(TweenKillTest, KillStopsAtOnceWhereTheTweenIs) {
    Tween t = Move();
    StepFrames(2);
    EXPECT_EQ(x(), 1.5f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(mover));
    EXPECT_EQ(tweens().Count(), 0u);
    StepFrames(10);
    EXPECT_EQ(x(), 1.5f);
    EXPECT_TRUE(events.empty());
    t.Kill(true);  // an ended tween ignores further calls
    t.SetLoops(3).SetEase(Ease::OutExpo);
    EXPECT_EQ(x(), 1.5f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenKillTest, KillWithCompleteJumpsToTheEndOfTheLastLoop) {
    struct Case {
        int loops;
        LoopType type;
        int framesFirst;
        float end;
    };
    const Case cases[] = {
        {1, LoopType::Restart, 3, 3.f},
        {2, LoopType::Yoyo, 3, 1.f},  // two yoyo loops end where they began
        {3, LoopType::Yoyo, 10, 3.f},
        {4, LoopType::Restart, 10, 3.f},
        {-1, LoopType::Yoyo, 10, 1.f},  // endless: the end of the loop it is in (going back)
        {-1, LoopType::Restart, 3, 3.f},
        {1, LoopType::Restart, 0, 3.f},  // not started yet: start values are read first
    };
    for (const Case& c : cases) {
        events.clear();
        mover.transform().SetLocalPosition(Vec3(1.f, 0.f, 0.f));
        Tween t = Move(c.loops, c.type);
        StepFrames(c.framesFirst);
        t.Kill(true);
        EXPECT_EQ(x(), c.end) << c.loops << " loops after " << c.framesFirst << " frames";
        EXPECT_EQ(events, (Events{"done@" + std::to_string(frame())})) << c.loops;
        EXPECT_FALSE(t.IsActive());
        StepFrames(2);
        EXPECT_EQ(x(), c.end);
        EXPECT_EQ(events.size(), 1u);
    }
}

TEST_F(TweenKillTest, KillByObjectStopsItsTweensAndThoseOfItsComponentsOnly) {
    Image* image = mover.AddComponent<Image>();
    image->color = Color(1.f, 1.f, 1.f, 0.f);
    SceneObject& other = scene().CreateObject("Other");
    SceneObject& child = scene().CreateObject("Child", &mover);
    for (bool complete : {false, true}) {
        events.clear();
        mover.transform().SetLocalPosition(Vec3(1.f, 0.f, 0.f));
        image->color.a = 0.f;
        other.transform().SetLocalScale(Vec3(1.f));
        child.transform().SetLocalScale(Vec3(1.f));
        Move();
        Tweens::Alpha(*image, 1.f, 0.125f).SetEase(Ease::Linear).OnComplete(Note("alpha"));
        Tweens::Scale(other, Vec3(2.f), 0.125f).SetEase(Ease::Linear);
        Tweens::Scale(child, Vec3(2.f), 0.125f).SetEase(Ease::Linear);
        StepFrames(4);
        EXPECT_TRUE(Tweens::IsTweening(mover));
        EXPECT_EQ(Tweens::Kill(mover, complete), 2);
        EXPECT_FALSE(Tweens::IsTweening(mover)) << complete;
        EXPECT_TRUE(Tweens::IsTweening(other));
        EXPECT_TRUE(Tweens::IsTweening(child));  // children are not the object
        if (complete) {
            EXPECT_EQ(x(), 3.f);
            EXPECT_EQ(image->color.a, 1.f);
            const std::string at = "@" + std::to_string(frame());  // inside the Kill call
            EXPECT_EQ(events, (Events{"done" + at, "alpha" + at}));
        } else {
            EXPECT_EQ(x(), 2.f);
            EXPECT_EQ(image->color.a, 0.5f);
            EXPECT_TRUE(events.empty());
        }
        StepFrames(4);
        EXPECT_EQ(x(), complete ? 3.f : 2.f);
        EXPECT_EQ(other.transform().localScale(), Vec3(2.f));
        EXPECT_EQ(child.transform().localScale(), Vec3(2.f));
    }
    EXPECT_EQ(Tweens::Kill(mover), 0);
    EXPECT_EQ(Tweens::Kill(other), 0);
}

TEST_F(TweenKillTest, ADestroyedTargetDropsItsTweensSilently) {
    Image* image = mover.AddComponent<Image>();
    SceneObject& gone = scene().CreateObject("Gone");
    Move();
    Tweens::Alpha(*image, 0.f, 0.125f).OnComplete(Note("alpha"));
    Tweens::Scale(gone, Vec3(2.f), 0.125f).OnComplete(Note("scale"));
    StepFrames(2);
    const Vec3 scaleThen = gone.transform().localScale();
    const float alphaThen = image->color.a;
    scene().Destroy(gone);    // marked now, deleted at the end of the frame
    scene().Destroy(*image);  // the component only: the object's own tween goes on
    EXPECT_FALSE(Tweens::IsTweening(gone));
    EXPECT_EQ(gone.transform().localScale(), scaleThen);
    EXPECT_EQ(image->color.a, alphaThen);
    StepFrames(10);
    EXPECT_EQ(x(), 3.f);
    EXPECT_EQ(events, (Events{"done@8"}));
    EXPECT_EQ(tweens().Count(), 0u);
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_EQ(Warnings(), 0) << LogText();
}

TEST_F(TweenKillTest, ATargetDestroyedByACallbackMidPhaseIsNotTouchedAgain) {
    // A's completion destroys B's owner in the same tween phase, before B's turn: B stops there
    // and then, although the object is only deleted at the end of the frame.
    SceneObject& b = scene().CreateObject("B");
    TweenListener* owner = b.AddComponent<TweenListener>();
    std::vector<std::pair<uint64_t, float>> values;
    Tweens::MoveLocal(mover, Vec3(0.f), 0.0625f).OnComplete(Callback<>::Lambda(&listener(), [&] {
        scene().Destroy(b);
    }));
    Tweens::Value(*owner, 0.f, 1.f, 0.125f, Recorder(values))
        .SetEase(Ease::Linear)
        .OnComplete(Note("b"));
    StepFrames(12);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values.back(), std::make_pair(uint64_t{3}, 0.375f));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tweens().Count(), 0u);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(TweenKillTest, ACompletionWhoseReceiverIsGoneIsSkipped) {
    TweenListener* other = scene().CreateObject("OtherListener").AddComponent<TweenListener>();
    Tweens::MoveLocal(mover, Vec3(0.f), 0.0625f).OnComplete(Note("skipped", other));
    Tweens::MoveLocal(scene().CreateObject("Second"), Vec3(0.f), 0.0625f)
        .OnComplete(Note("second"));
    scene().Destroy(other->gameObject());
    StepFrames(4);
    EXPECT_EQ(events, (Events{"second@4"}));
    EXPECT_EQ(x(), 0.f);  // the tween itself still ran: only its callback's receiver went
}

TEST_F(TweenKillTest, CallbacksMayStopAndStartTweensDuringThePhase) {
    // First: completes in frame 4 and kills Second (later in the list, not yet advanced this
    // frame) and completes Third; it also starts Fourth, which waits for the next frame.
    SceneObject& second = scene().CreateObject("Second");
    SceneObject& third = scene().CreateObject("Third");
    SceneObject& fourth = scene().CreateObject("Fourth");
    Tweens::MoveLocal(mover, Vec3(0.f), 0.0625f).OnComplete(Callback<>::Lambda(&listener(), [&] {
        events.push_back("first@" + std::to_string(frame()));
        Tweens::Kill(second);
        Tweens::Kill(third, true);
        Tweens::MoveLocal(fourth, Vec3(1.f, 0.f, 0.f), 0.0625f)
            .SetEase(Ease::Linear)
            .OnComplete(Note("fourth"));
        Tweens::Kill(mover, true);  // itself, already complete: nothing more happens
    }));
    Tweens::MoveLocal(second, Vec3(1.f, 0.f, 0.f), 0.125f)
        .SetEase(Ease::Linear)
        .OnComplete(Note("second"));
    Tweens::MoveLocal(third, Vec3(1.f, 0.f, 0.f), 0.125f)
        .SetEase(Ease::Linear)
        .OnComplete(Note("third"));
    StepFrames(4);
    EXPECT_EQ(events, (Events{"first@4", "third@4"}));
    EXPECT_EQ(second.transform().localPosition().x, 0.375f);  // stopped before frame 4 moved it
    EXPECT_EQ(third.transform().localPosition().x, 1.f);
    EXPECT_EQ(fourth.transform().localPosition().x, 0.f);
    StepFrames(1);
    EXPECT_EQ(fourth.transform().localPosition().x, 0.25f);
    StepFrames(10);
    EXPECT_EQ(events, (Events{"first@4", "third@4", "fourth@8"}));
}

TEST_F(TweenKillTest, KillByObjectFindsTheRunningTweensWhenTheyWereMadeOrEnded) {
    // Ended and gone: nothing left to stop.
    Move();
    StepFrames(10);
    EXPECT_EQ(Tweens::Kill(mover), 0);
    EXPECT_EQ(events, (Events{"done@8"}));
    events.clear();
    // A completion that starts the next move on the same object, inside the kill that completes
    // the first: the kill counts the first only, and the next is running and found afterwards.
    Tweens::MoveLocal(mover, Vec3(5.f, 0.f, 0.f), 0.125f).OnComplete(Callback<>::Lambda(&listener(), [this] {
        events.push_back("next");
        Move();
    }));
    EXPECT_EQ(Tweens::Kill(mover, true), 1);
    EXPECT_EQ(events, (Events{"next"}));
    EXPECT_TRUE(Tweens::IsTweening(mover));
    StepFrames(2);
    EXPECT_EQ(Tweens::Kill(mover), 1);
    EXPECT_FALSE(Tweens::IsTweening(mover));
    // Many objects tweening, one stopped at a time: the others run on to their ends.
    std::vector<SceneObject*> flock;
    for (int i = 0; i < 6; ++i) {
        SceneObject& o = scene().CreateObject("Bird");
        Tweens::Scale(o, Vec3(2.f), 0.125f).SetEase(Ease::Linear);
        Tweens::Rotate(o, Vec3(0.f, 90.f, 0.f), 0.125f);
        flock.push_back(&o);
    }
    StepFrames(1);
    for (size_t i = 0; i < flock.size(); i += 2) EXPECT_EQ(Tweens::Kill(*flock[i]), 2) << i;
    StepFrames(10);
    for (size_t i = 0; i < flock.size(); ++i) {
        EXPECT_FALSE(Tweens::IsTweening(*flock[i])) << i;
        EXPECT_EQ(flock[i]->transform().localScale(), i % 2 == 0 ? Vec3(1.125f) : Vec3(2.f)) << i;
    }
    EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(TweenKillTest, KillAllAndTeardownWithTweensRunning) {
    Move(-1);
    Tweens::Sequence().AppendInterval(1.f).AppendCallback(Note("never"));
    StepFrames(2);
    EXPECT_EQ(tweens().Count(), 2u);
    tweens().KillAll();
    EXPECT_EQ(tweens().Count(), 0u);
    Move(-1);
    StepFrames(2);
    // The scene goes with a tween still running (TearDown): nothing may touch freed objects.
}

}  // namespace
}  // namespace sq::test
