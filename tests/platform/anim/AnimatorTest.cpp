#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/Animator.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/math/MathPrint.h"

namespace sq {
namespace {

using test::EventProbe;
using test::FiredEvent;

// Both helpers read the node's local values, which are what the clips write, and find Arm again on
// each call.
class AnimatorTest : public test::AnimFixture {
protected:
    Vec3 ArmPosition() { return Arm().transform().localPosition(); }
    Vec3 ArmScale() { return Arm().transform().localScale(); }
};

// Steps of 1/8 s are exact in binary, so clip times and poses compare exactly.
constexpr double kExactStep = 0.125;

// After n frames Rise is at n/8 s and y is 2 * n/8: 0.25 after one frame, 1 after four, 2 after
// eight. Twelve frames would be 1.5 s, past the end, so y stays at 2.
TEST_F(AnimatorTest, ClipSamplingMovesTheNodeAlongItsLinearKeys) {
    SetStep(kExactStep);
    Animator& a = Spawn(R"({"states": [{"name": "Rise", "clip": "Move"},
                                       {"name": "Grow", "clip": "Short", "loop": true}]})");
    ASSERT_TRUE(a.ready()) << LogText();
    EXPECT_EQ(a.currentStateName(), "Rise");

    // Move: translation (0, 0, 0) -> (0, 2, 0) over 1 s, then held at its last key.
    const struct {
        int totalFrames;
        float y;
    } rise[] = {{1, 0.25f}, {4, 1.f}, {8, 2.f}, {12, 2.f}};
    // The tables give frames since the state began, so each row steps just the difference: 1, 3, 4
    // and 4 frames for Rise.
    int done = 0;
    for (const auto& c : rise) {
        StepFrames(c.totalFrames - done);
        done = c.totalFrames;
        EXPECT_EQ(ArmPosition(), Vec3(0.f, c.y, 0.f)) << "after " << done << " frames";
    }
    // Twelve frames are one and a half clip lengths, yet a clip that does not loop stops counting
    // at 1.
    EXPECT_EQ(a.normalizedTime(), 1.f);

    // Short, looping: scale 1 -> 3 over 0.5 s, starting over at every loop.
    PlayNamed(a, "Grow");
    const struct {
        int totalFrames;
        float scale;
        float normalized;
    } grow[] = {{1, 1.5f, 0.25f}, {3, 2.5f, 0.75f}, {4, 1.f, 1.f}, {5, 1.5f, 1.25f}};
    // One frame is a quarter of the 0.5 s clip, so the scale is 1 + 2 * 0.25 = 1.5. At frame 4 the
    // pose is back at the first key while normalizedTime reads 1: its whole part counts finished
    // loops, its fraction is the place within the loop.
    done = 0;
    for (const auto& c : grow) {
        StepFrames(c.totalFrames - done);
        done = c.totalFrames;
        EXPECT_EQ(ArmScale(), Vec3(c.scale)) << "after " << done << " frames";
        EXPECT_EQ(a.normalizedTime(), c.normalized) << "after " << done << " frames";
    }
    EXPECT_EQ(ArmPosition(), Vec3(0.f, 2.f, 0.f)) << "a clip leaves the channels it has no keys for alone";
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
}

// Channels on the same key times and channels on times of their own each follow their own keys.
TEST_F(AnimatorTest, ChannelsFollowTheirKeysWhetherTheyShareKeyTimesOrNot) {
    SetStep(kExactStep);
    Animator& a = Spawn(R"({"states": [{"name": "Stretch", "clip": "Stretch"}, {"name": "Drift", "clip": "Drift"}]})");
    ASSERT_TRUE(a.ready()) << LogText();
    const struct {
        const char* state;
        int frames;  // 1/8 s each, from the state's start
        float y;
        float scale;
    } cases[] = {
        {"Stretch", 2, 0.5f, 1.5f}, {"Stretch", 4, 1.f, 2.f}, {"Stretch", 6, 1.5f, 2.5f}, {"Stretch", 9, 2.f, 3.f},
        {"Drift", 2, 0.5f, 2.f},    {"Drift", 3, 0.75f, 2.5f}, {"Drift", 6, 1.5f, 3.f},   {"Drift", 9, 2.f, 3.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " after " + std::to_string(c.frames) + " frames");
        PlayNamed(a, c.state);
        StepFrames(c.frames);
        EXPECT_EQ(ArmPosition(), Vec3(0.f, c.y, 0.f));
        EXPECT_EQ(ArmScale(), Vec3(c.scale));
    }
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
}

// Covers switching to another state, replaying the current one and going back to an earlier one.
TEST_F(AnimatorTest, PlayByIdSwitchesAtOnceAndRestartsTheClipAtZero) {
    SetStep(kExactStep);
    Animator& a = Spawn(R"({"states": [{"name": "Rise", "clip": "Move"},
                                       {"name": "Grow", "clip": "Short", "loop": true}]})");
    StepFrames(2);
    ASSERT_EQ(ArmPosition(), Vec3(0.f, 0.5f, 0.f));

    a.Play(Animator::StringToHash("Grow"));
    // No frame has run since Play, so this shows that the switch itself does not wait for the
    // animation phase.
    EXPECT_EQ(a.currentStateName(), "Grow");
    EXPECT_EQ(a.currentStateId(), Animator::StringToHash("Grow"));
    EXPECT_EQ(a.normalizedTime(), 0.f);
    StepFrames(1);
    EXPECT_EQ(a.normalizedTime(), 0.25f);

    // The same state again starts over; so does the state played before.
    a.Play(Animator::StringToHash("Grow"));
    EXPECT_EQ(a.normalizedTime(), 0.f);
    StepFrames(1);
    EXPECT_EQ(a.normalizedTime(), 0.25f);
    // Rise was left at 0.25 s. Resuming there would put y at 0.75 after one more frame; starting
    // over gives 0.25.
    a.Play(Animator::StringToHash("Rise"));
    StepFrames(1);
    EXPECT_EQ(ArmPosition(), Vec3(0.f, 0.25f, 0.f)) << "Rise restarted from 0, not from where it was left";
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
}

// The id and the name are both unknown, and each gets its own single warning, however often it is
// asked for.
TEST_F(AnimatorTest, UnknownStateIdWarnsOnceAndKeepsTheCurrentState) {
    Animator& a = Spawn(R"({"states": [{"name": "Grow", "clip": "Short", "loop": true}]})");
    StepFrames(3);
    // No frame runs between this reading and the comparison, so the two values must match exactly.
    const float before = a.normalizedTime();
    a.Play(12345);
    a.Play(12345);
    a.PlayState("Dance");
    EXPECT_EQ(a.currentStateName(), "Grow");
    EXPECT_EQ(a.normalizedTime(), before) << "the current state must not restart";
    EXPECT_EQ(Warnings("no state with id 12345"), 1) << LogText();
    EXPECT_EQ(Warnings("no state 'Dance'"), 1) << LogText();
}

// The events are listed out of order in the JSON and have to fire by time.
TEST_F(AnimatorTest, NonLoopingClipFiresEachEventOnceThenFollowsNext) {
    // Default step 1/60 s: the sums are inexact, which the clip times must tolerate.
    Animator& a = Spawn(R"({"states": [
        {"name": "Rise", "clip": "Move", "next": "Land", "events": [
            {"time": 1.0, "operation": "Say", "arg": "end"},
            {"time": 0, "operation": "Say", "arg": "start"},
            {"time": 0.5, "operation": "Ping"}]},
        {"name": "Land", "clip": "Short", "events": [{"time": 0, "operation": "Say", "arg": "land"}]}]})");
    // Three seconds are twice what Rise and Land need together, so a repeated event would have
    // time to show up.
    StepSeconds(3.0);
    const std::vector<std::string> once = {"probe.Say start", "probe.Ping", "probe.Say end", "probe.Say land"};
    // Stops the test on a mismatch, because the loop below indexes Fired() by the expected count.
    ASSERT_EQ(EventProbe::Calls(), once) << LogText();
    // Time 0 on the first frame, 0.5 s after 30 frames, the end after 60; the next state starts
    // in the frame the first one ends.
    const std::vector<uint64_t> frames = {1, 30, 60, 60};
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(EventProbe::Fired()[i].frame, frames[i]) << once[i];
    EXPECT_EQ(a.currentStateName(), "Land");
    EXPECT_EQ(a.normalizedTime(), 1.f) << "a clip without next holds its end";

    // Every play fires them again, once.
    EventProbe::Fired().clear();
    // Played by name from Land, which has ended: reaching the end must not block a new start.
    a.PlayState("Rise");
    StepSeconds(3.0);
    EXPECT_EQ(EventProbe::Calls(), once);
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
}

// The overshoot has to be turned back into game time before the next state gets it. Handing over
// the 0.25 clip seconds unchanged would start Rise at 0.25 instead of 0.25 / 1.5 = 1/6.
TEST_F(AnimatorTest, ChainedStateStartsWithTheTimePlayedPastTheEnd) {
    SetStep(0.25);
    // Grow plays 0.375 s of its 0.5 s clip per frame, so the second frame overshoots its end by
    // 0.25 clip seconds: 1/6 s of game time, which Rise (1 s, y 0 -> 2) must already have played.
    Animator& a = Spawn(R"({"states": [{"name": "Grow", "clip": "Short", "speed": 1.5, "next": "Rise"},
                                       {"name": "Rise", "clip": "Move"}]})");
    StepFrames(2);
    EXPECT_EQ(a.currentStateName(), "Rise");
    // Sixths and thirds have no exact binary form, so these two are compared with a margin.
    EXPECT_NEAR(a.normalizedTime(), 1.f / 6.f, 1e-6f);
    EXPECT_NEAR(ArmPosition().y, 1.f / 3.f, 1e-6f);
}

TEST_F(AnimatorTest, ClipTimesTolerateInexactFrameSums) {
    // 0.01 s is a little less as a float: 30 frames sum to just under 0.3 s and 50 to just
    // under 0.5 s. The event is due at frame 30 and the clip's end at frame 50 all the same.
    SetStep(0.01);
    Animator& a = Spawn(R"({"states": [{"name": "Grow", "clip": "Short", "next": "Rise",
                                        "events": [{"time": 0.3, "operation": "Ping"}]},
                                       {"name": "Rise", "clip": "Move"}]})");
    // The tolerance must stay below one step: frame 49 is at 0.49 s and still belongs to Grow,
    // while frame 50 must end it.
    StepFrames(49);
    EXPECT_EQ(a.currentStateName(), "Grow");
    StepFrames(1);
    EXPECT_EQ(a.currentStateName(), "Rise");
    ASSERT_EQ(EventProbe::Fired().size(), 1u);
    EXPECT_EQ(EventProbe::Fired()[0].frame, 30u);
}

// Checks that an event at time 0 fires again at each wrap, not just on the first frame.
TEST_F(AnimatorTest, LoopingClipFiresItsEventsOncePerLoop) {
    Spawn(R"({"states": [{"name": "Grow", "clip": "Short", "loop": true, "events": [
        {"time": 0.25, "operation": "Ping"}, {"time": 0, "operation": "Say", "arg": "top"}]}]})");
    // 72 frames are 2.4 loops of 30 frames. The top event comes at frames 1, 30 and 60 and Ping at
    // 15 and 45; the next Ping would be due at frame 75.
    StepSeconds(1.2);
    EXPECT_EQ(EventProbe::Calls(), (std::vector<std::string>{"probe.Say top", "probe.Ping", "probe.Say top",
                                                             "probe.Ping", "probe.Say top"}));
    std::vector<uint64_t> frames;
    for (const FiredEvent& f : EventProbe::Fired()) frames.push_back(f.frame);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 15, 30, 45, 60}));
}

// Guards against looking only at where a frame starts and ends: here both lie at the same place in
// the loop, and the event must still fire twice.
TEST_F(AnimatorTest, FrameLongerThanALoopFiresTheEventOncePerLoopPassed) {
    SetStep(0.25);
    // Speed 4 plays 1 s of the 0.5 s clip per frame: two loops, so two passes over 0.25 s.
    Spawn(R"({"states": [{"name": "Spin", "clip": "Short", "loop": true, "speed": 4,
                          "events": [{"time": 0.25, "operation": "Ping"}]}]})");
    // The first frame runs from 0 to 1 s of clip time and so passes 0.25 and 0.75.
    StepFrames(1);
    EXPECT_EQ(EventProbe::Fired().size(), 2u);
    StepFrames(1);
    EXPECT_EQ(EventProbe::Fired().size(), 4u);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesPoseAndEvents) {
    SetStep(kExactStep);
    Animator& a = Spawn(R"({"states": [{"name": "Rise", "clip": "Move", "events": [
        {"time": 0, "operation": "Say", "arg": "start"}, {"time": 0.5, "operation": "Ping"}]}]})");
    // Two frames reach 0.25 s, so the Ping at 0.5 s is not due yet.
    StepFrames(2);
    ASSERT_EQ(EventProbe::Calls(), std::vector<std::string>{"probe.Say start"});

    // Frames keep running at scale 0, but none of them adds game time.
    time().SetTimeScale(0.f);
    StepFrames(10);
    EXPECT_EQ(ArmPosition(), Vec3(0.f, 0.5f, 0.f));
    EXPECT_EQ(a.normalizedTime(), 0.25f);
    // A state played while frozen waits too: neither its pose nor its time-0 event yet.
    a.PlayState("Rise");
    StepFrames(5);
    EXPECT_EQ(ArmPosition(), Vec3(0.f, 0.5f, 0.f));
    EXPECT_EQ(EventProbe::Calls(), std::vector<std::string>{"probe.Say start"});

    // The replayed Rise now begins: one step of 0.125 s puts y at 0.25, and its time-0 event fires
    // a second time.
    time().SetTimeScale(1.f);
    StepFrames(1);
    EXPECT_EQ(ArmPosition(), Vec3(0.f, 0.25f, 0.f));
    EXPECT_EQ(EventProbe::Calls(), (std::vector<std::string>{"probe.Say start", "probe.Say start"}));
    // Half speed: half the game step.
    time().SetTimeScale(0.5f);
    // Adds 0.0625 s to the 0.125 s already played, and 2 * 0.1875 is 0.375.
    StepFrames(1);
    EXPECT_EQ(ArmPosition(), Vec3(0.f, 0.375f, 0.f));
}

// Ground <-> Air by the flag "Fly"; any state -> Talk by the trigger "Talk"; Talk ends in Ground.
constexpr const char* kStateMachine = R"({
    "bools": {"Fly": false},
    "triggers": ["Talk"],
    "states": [
        {"name": "Ground", "clip": "Short", "loop": true},
        {"name": "Air", "clip": "Move", "loop": true},
        {"name": "Talk", "clip": "Short", "next": "Ground",
         "events": [{"time": 0, "operation": "Say", "arg": "talk"}]}],
    "transitions": [
        {"from": "Ground", "to": "Air", "conditions": [{"param": "Fly", "equals": true}]},
        {"from": "Air", "to": "Ground", "conditions": [{"param": "Fly", "equals": false}]},
        {"from": "any", "to": "Talk", "trigger": "Talk"}]})";

// Each direction has its own transition, one waiting for true and one for false, so setting the
// flag is all the test has to do.
TEST_F(AnimatorTest, BoolFlagMovesBetweenStatesBothWays) {
    Animator& a = Spawn(kStateMachine);
    StepFrames(2);
    EXPECT_EQ(a.currentStateName(), "Ground");
    EXPECT_FALSE(a.GetBool("Fly"));

    a.SetBool("Fly", true);
    EXPECT_TRUE(a.GetBool("Fly"));
    EXPECT_EQ(a.currentStateName(), "Ground") << "transitions are taken in the animation phase";
    StepFrames(1);
    EXPECT_EQ(a.currentStateName(), "Air");
    // 90 frames are 1.5 s, longer than the 1 s clip of Air. If the state were entered again each
    // frame, normalizedTime would stay near 0 and fail the check below.
    StepFrames(90);
    EXPECT_EQ(a.currentStateName(), "Air") << "a flag that stays true does not restart its state";
    EXPECT_GT(a.normalizedTime(), 1.f);

    a.SetBool("Fly", false);
    StepFrames(1);
    EXPECT_EQ(a.currentStateName(), "Ground");
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
}

// The trigger must survive until a transition uses it, then be gone.
TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumedByIt) {
    Animator& a = Spawn(kStateMachine);
    a.SetTrigger("Talk");
    StepFrames(1);
    EXPECT_EQ(a.currentStateName(), "Talk");
    // Talk lasts 0.5 s and then goes to Ground. A trigger that was still set would lead from there
    // straight back to Talk and log a second event.
    StepSeconds(1.0);
    EXPECT_EQ(a.currentStateName(), "Ground") << "the trigger was used up by the first transition";
    EXPECT_EQ(EventProbe::Calls(), std::vector<std::string>{"probe.Say talk"});

    // Reset before the next animation phase: nothing happens.
    a.SetTrigger("Talk");
    a.ResetTrigger("Talk");
    StepFrames(1);
    EXPECT_EQ(a.currentStateName(), "Ground");

    // Set while its transition can't be taken (already in Talk), it waits for the next chance.
    a.SetTrigger("Talk");
    StepFrames(1);
    // Talk is already playing, so this trigger stays pending.
    a.SetTrigger("Talk");
    // Brings Talk to about half its clip, still the same run as before.
    StepSeconds(0.25);
    EXPECT_EQ(a.currentStateName(), "Talk");
    EXPECT_EQ(EventProbe::Fired().size(), 2u) << "Talk must not restart while it plays";
    // In this half second Talk ends, Ground takes over and the pending trigger starts Talk again,
    // which logs the third event.
    StepSeconds(0.5);
    EXPECT_EQ(a.currentStateName(), "Talk");
    EXPECT_EQ(EventProbe::Fired().size(), 3u);
    // Nothing is pending any more, so this time Talk ends in Ground for good.
    StepSeconds(1.0);
    EXPECT_EQ(a.currentStateName(), "Ground");
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
}

TEST_F(AnimatorTest, UnknownFlagsAndTriggersWarnOnce) {
    Animator& a = Spawn(kStateMachine);
    for (int i = 0; i < 3; ++i) {
        a.SetBool("Swim", true);
        a.SetTrigger("Jump");
    }
    // Setting an unknown flag does not create it; it still reads as false.
    EXPECT_FALSE(a.GetBool("Swim"));
    StepFrames(1);
    EXPECT_EQ(a.currentStateName(), "Ground");
    EXPECT_EQ(Warnings("no bool flag 'Swim'"), 1) << LogText();
    EXPECT_EQ(Warnings("no trigger 'Jump'"), 1) << LogText();
}

// With two probes on the object, a throw in the first must keep neither the second nor later
// events from being delivered.
TEST_F(AnimatorTest, EventsReachEveryComponentWithTheOperationEachCallGuarded) {
    Spawn(R"({"states": [{"name": "Go", "clip": "Move", "events": [
        {"time": 0.1, "operation": "Ping"},
        {"time": 0.2, "operation": "Fail"},
        {"time": 0.3, "operation": "Say", "arg": "after"},
        {"time": 0.4, "operation": "Nobody"},
        {"time": 0.5, "operation": "Nobody"}]}]})",
          {"a", "b"});
    StepSeconds(1.0);
    // Both probes get one event before the next is sent, in the order they were added. "Nobody" is
    // an operation neither has, so it leaves no call.
    EXPECT_EQ(EventProbe::Calls(), (std::vector<std::string>{"a.Ping", "b.Ping", "a.Fail", "b.Fail", "a.Say after",
                                                             "b.Say after"}));
    EXPECT_EQ(Errors("the probe fails on purpose"), 2) << "one per failing component\n" << LogText();
    EXPECT_EQ(Warnings("clip event 'Nobody'"), 1) << LogText();
}

// Jump and the Ping behind it share the time 0.25, and Jump comes first in the file. Once it has
// changed the state, the Ping due in the same frame must not be sent.
TEST_F(AnimatorTest, EventThatPlaysAnotherStateDropsTheRestOfTheOldClip) {
    SetStep(kExactStep);
    Animator& a = Spawn(R"({"states": [
        {"name": "Go", "clip": "Move", "events": [
            {"time": 0.25, "operation": "Jump", "arg": "Land"},
            {"time": 0.25, "operation": "Ping"},
            {"time": 0.5, "operation": "Say", "arg": "late"}]},
        {"name": "Land", "clip": "Short", "events": [{"time": 0, "operation": "Say", "arg": "land"}]}]})");
    StepFrames(2);
    EXPECT_EQ(a.currentStateName(), "Land");
    EXPECT_EQ(EventProbe::Calls(), std::vector<std::string>{"probe.Jump Land"});
    // Eight frames in all would have carried Go past its event at 0.5 s, so "late" would show up
    // here if the old clip were still running.
    StepFrames(6);
    EXPECT_EQ(EventProbe::Calls(), (std::vector<std::string>{"probe.Jump Land", "probe.Say land"}));
    // Unlike a "next" state, which begins in the frame the clip ends, a state played from an event
    // waits one frame.
    EXPECT_EQ(EventProbe::Fired()[1].frame, 3u) << "the new state starts in the next animation phase";
}

// A controller file that is missing or damaged is bad content: the scene does not load, and the
// message names the scene, the Animator and the controller file with what is wrong in it.
TEST_F(AnimatorTest, AMissingOrDamagedControllerFileFailsTheSceneLoad) {
    const struct {
        const char* what;
        const char* controller;  // empty: no file written
        std::vector<const char*> error;
    } cases[] = {
        {"missing file", "", {"anim/test.anim.json", "a readable controller file"}},
        {"bad file",
         R"({"states": [{"name": "A", "clip": "Move", "next": "B"}]})",
         {"anim/test.anim.json: states[0].next: expected the name of a state (there is no state 'B')"}},
        // Too large for a double: the JSON library's out-of-range error, not a parse error.
        {"number too large", R"({"states": [{"name": "A", "clip": "Move", "speed": 1e400}]})",
         {"anim/test.anim.json", "valid JSON"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_.Path() / kControllerPath);
        AnimationController::ClearCache();
        const size_t before = scene().AllObjects().size();
        try {
            Spawn(c.controller);
            ADD_FAILURE() << "the scene loaded";
        } catch (const SceneLoadError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("objects[0].components[0].fields"), std::string::npos) << msg;
            for (const char* fragment : c.error) EXPECT_NE(msg.find(fragment), std::string::npos) << msg;
        }
        EXPECT_EQ(scene().AllObjects().size(), before) << "nothing half-loaded";
    }
}

// Content that does not fit the model: an error, an inert Animator, and a scene that loaded and
// plays on.
TEST_F(AnimatorTest, BadContentLeavesTheAnimatorInertAndTheSceneLoaded) {
    const struct {
        const char* what;
        const char* controller;  // empty: no file written
        std::vector<const char*> error;
    } cases[] = {
        {"clip the model lacks",
         R"({"states": [{"name": "A", "clip": "Move"}, {"name": "B", "clip": "Dance"}]})",
         {"state 'B' plays 'Dance'", "the model's clips: Move, Short"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log::Clear();
        for (SceneObject* o : scene().roots()) scene().Destroy(*o);
        StepFrames(1);
        std::filesystem::remove(dir_.Path() / kControllerPath);
        AnimationController::ClearCache();
        Animator& a = Spawn(c.controller);
        EXPECT_FALSE(a.ready());
        EXPECT_EQ(a.currentStateName(), "");
        ASSERT_EQ(Errors(), 1) << LogText();
        for (const char* fragment : c.error) EXPECT_EQ(Errors(fragment), 1) << fragment << "\n" << LogText();
        a.PlayState("A");
        a.SetBool("Fly", true);
        a.SetTrigger("Talk");
        StepFrames(5);
        EXPECT_EQ(ArmPosition(), Vec3(0.f));
        EXPECT_EQ(ArmScale(), Vec3(1.f));
        EXPECT_EQ(Errors(), 1) << "an inert Animator says so once\n" << LogText();
    }
}

// The Animator must report the missing part and stay not ready, while the scene around it still
// loads.
TEST_F(AnimatorTest, AnimatorWithoutAModelOrControllerSaysWhatIsMissing) {
    const struct {
        const char* what;
        const char* scene;
        const char* error;
    } cases[] = {
        {"no model",
         R"({"objects": [{"name": "Bare", "components": [
             {"type": "Animator", "fields": {"controller": "anim/ok.anim.json"}}]}]})",
         "no model to animate"},
        {"no controller",
         R"({"objects": [{"name": "Bare", "model": "models/probe.gltf", "components": [{"type": "Animator"}]}]})",
         "no controller file set"},
    };
    // Gives the first row a valid controller, so that the model is the one thing missing there.
    dir_.Write("anim/ok.anim.json", R"({"states": [{"name": "A", "clip": "Move"}]})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log::Clear();
        LoadScene(c.scene);
        SceneObject* bare = scene().Find("Bare");
        ASSERT_NE(bare, nullptr);
        EXPECT_FALSE(bare->GetComponent<Animator>()->ready());
        EXPECT_EQ(Errors(c.error), 1) << LogText();
        // Both rows use the name Bare, so Find must not return the object of the row before.
        scene().Destroy(*bare);
        StepFrames(1);
    }
}

// The clone has to drive its own Arm, not the one it was copied from.
TEST_F(AnimatorTest, CloneAnimatesItsOwnNodesAndHiddenAnimatorsStandStill) {
    SetStep(kExactStep);
    Spawn(R"({"states": [{"name": "Rise", "clip": "Move"}]})");
    SceneObject& copy = scene().Clone(*scene().Find("Hero"));
    // Both objects are named Hero until this point; the new name gives the clone's nodes a path of
    // their own.
    copy.SetName("Copy");
    ASSERT_TRUE(copy.GetComponent<Animator>()->ready()) << LogText();
    StepFrames(2);
    SceneObject* copyArm = scene().FindByPath("/Copy/Rig/Arm");
    EXPECT_EQ(ArmPosition(), Vec3(0.f, 0.5f, 0.f));
    EXPECT_EQ(copyArm->transform().localPosition(), Vec3(0.f, 0.5f, 0.f));

    copy.SetActive(false);
    // Hero goes on to 0.5 s and y 1 while the clone stays at 0.25 s.
    StepFrames(2);
    EXPECT_EQ(ArmPosition(), Vec3(0.f, 1.f, 0.f));
    EXPECT_EQ(copyArm->transform().localPosition(), Vec3(0.f, 0.5f, 0.f)) << "an inactive object's clip waits";
    copy.SetActive(true);
    // One more step takes the clone from 0.25 s to 0.375 s, so y is 0.75. Counting the inactive
    // frames too would give 1.25.
    StepFrames(1);
    EXPECT_EQ(copyArm->transform().localPosition(), Vec3(0.f, 0.75f, 0.f)) << "and goes on where it stopped";
}

// The Animator sits on Player, which has no model of its own, so it must find the one on the child
// Body.
TEST_F(AnimatorTest, ModelOnAChildObjectIsFoundAndAnimated) {
    SetStep(kExactStep);
    dir_.Write(kControllerPath, R"({"states": [{"name": "Rise", "clip": "Move"}]})");
    LoadScene(R"({"objects": [{"name": "Player", "components": [
        {"type": "Animator", "fields": {"controller": "anim/test.anim.json"}}, {"type": "AnimEventProbe"}],
        "children": [{"name": "Body", "model": "models/probe.gltf"}]}]})");
    Animator* a = scene().Find("Player")->GetComponent<Animator>();
    ASSERT_TRUE(a->ready()) << LogText();
    // Four frames are 0.5 s, half of Move, so y is 1.
    StepFrames(4);
    EXPECT_EQ(scene().FindByPath("/Player/Body/Rig/Arm")->transform().localPosition(), Vec3(0.f, 1.f, 0.f));
}

TEST_F(AnimatorTest, ConstantChannelsPutTheNodeBackAfterOtherWritersAndOnEveryNewState) {
    SetStep(kExactStep);
    Animator& a = Spawn(R"({"states": [{"name": "Hold", "clip": "Hold", "loop": true},
                                       {"name": "Rise", "clip": "Move"}]})");
    ASSERT_TRUE(a.ready()) << LogText();
    SceneObject& hero = *scene().Find("Hero");
    const Vec3 held(0.f, 5.f, 0.f);
    StepFrames(1);
    EXPECT_EQ(ArmPosition(), held);
    EXPECT_EQ(ArmScale(), Vec3(1.5f));

    const struct {
        const char* what;
        bool whileInactive;
    } movers[] = {{"moved between frames", false}, {"moved while its object is inactive", true}};
    for (const auto& m : movers) {
        SCOPED_TRACE(m.what);
        if (m.whileInactive) hero.SetActive(false);
        Arm().transform().SetLocalPosition(Vec3(9.f));
        if (m.whileInactive) {
            StepFrames(1);
            EXPECT_EQ(ArmPosition(), Vec3(9.f)) << "an inactive object's clip writes nothing";
            hero.SetActive(true);
        }
        StepFrames(1);
        EXPECT_EQ(ArmPosition(), held);
    }

    PlayNamed(a, "Rise");
    StepFrames(2);
    EXPECT_EQ(ArmPosition(), Vec3(0.f, 0.5f, 0.f));
    PlayNamed(a, "Hold");
    StepFrames(1);
    EXPECT_EQ(ArmPosition(), held) << "a state's constants are written when it starts";
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
}

TEST_F(AnimatorTest, NodesAndAnimatorsGoInEitherOrderWithoutHarm) {
    SetStep(kExactStep);
    const std::string controller = R"({"states": [{"name": "Grow", "clip": "Short", "loop": true}]})";
    {
        SCOPED_TRACE("the node first");
        Animator& a = Spawn(controller);
        scene().Destroy(Arm());
        StepFrames(2);
        EXPECT_EQ(scene().FindByPath("/Hero/Rig/Arm"), nullptr);
        EXPECT_EQ(a.normalizedTime(), 0.5f) << "the clip plays on without the node";
        scene().Destroy(*scene().Find("Hero"));
        StepFrames(1);
    }
    {
        SCOPED_TRACE("the Animator first");
        Animator& a = Spawn(controller);
        StepFrames(1);
        scene().Destroy(a);
        StepFrames(1);
        const Vec3 left = ArmScale();
        Arm().transform().SetLocalScale(Vec3(7.f));
        StepFrames(2);
        EXPECT_EQ(left, Vec3(1.5f));
        EXPECT_EQ(ArmScale(), Vec3(7.f)) << "nothing animates the node any more";
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(AnimatorTest, ShownAnimatorsAdvanceInCreationOrderAfterBeingHiddenAndShownAgain) {
    SetStep(kExactStep);
    dir_.Write(kControllerPath, R"({"states": [{"name": "Start", "clip": "Move",
        "events": [{"time": 0, "operation": "Say", "arg": "go"}]}]})");
    std::string objects;
    for (const char* name : {"first", "second", "third"}) {
        objects += std::string(objects.empty() ? "" : ",") + R"({"name": ")" + name +
                   R"(", "model": "models/probe.gltf", "components": [
            {"type": "Animator", "fields": {"controller": "anim/test.anim.json"}},
            {"type": "AnimEventProbe", "fields": {"label": ")" + name + R"("}}]})";
    }
    LoadScene(R"({"objects": [)" + objects + "]}");
    const std::vector<std::string> inOrder = {"first.Say go", "second.Say go", "third.Say go"};
    StepFrames(1);
    EXPECT_EQ(EventProbe::Calls(), inOrder);

    // Hidden and shown again in another order; each state restarted so its event fires again.
    SceneObject* first = scene().Find("first");
    Animator* second = scene().Find("second")->GetComponent<Animator>();
    first->SetActive(false);
    second->SetEnabled(false);
    second->SetEnabled(true);
    first->SetActive(true);
    for (const char* name : {"third", "second", "first"}) scene().Find(name)->GetComponent<Animator>()->PlayState("Start");
    EventProbe::Fired().clear();
    StepFrames(1);
    EXPECT_EQ(EventProbe::Calls(), inOrder);
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
}

}  // namespace
}  // namespace sq
