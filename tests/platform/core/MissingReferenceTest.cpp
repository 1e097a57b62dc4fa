// Using a missing reference abandons only the callback that used it, logs once per component
// and reference, and the frame goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Probe.h"
#include "platform/core/Event.h"
#include "platform/core/FieldJson.h"

namespace sq::test {
namespace {

// Checks that using an unset or destroyed Ref ends just the callback in progress while the rest of
// the frame carries on. RefUser records lines around its uses of the references, so a begin line
// without its end line shows that the callback was abandoned halfway. The tests build a scene, run
// frames, then compare the lines drained by TakeTrace with the number of logged errors. The last
// test throws an ordinary exception from an update to show that it is contained in the same way.
class RefUser : public Component {
public:
    static constexpr const char* kTypeName = "RefUser";
    static void Describe(TypeBuilder<RefUser>& t) {
        t.Field("target", &RefUser::target).Field("helper", &RefUser::helper).Operation("Use", &RefUser::Use);
    }
    Ref<SceneObject> target;
    // No test assigns this, so every call through it fails, whichever path leads there.
    Ref<Probe> helper;

    void OnUpdate() override {
        Record("U:update begins");
        target->transform().Translate(Vec3(1.f, 0.f, 0.f));
        Record("U:update ends");
    }
    void OnLateUpdate() override { Record("U:late"); }
    void Use() { helper->Ping(); }
    Routine UseEveryFrame() {
        for (;;) {
            co_await WaitNextFrame{};
            helper->Ping();
            // Recorded only if the call above returns, so a count of zero proves the routine was
            // cut off at the helper.
            Record("routine went past the helper");
        }
    }
};

int CountLines(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(CoreTest, AMissingReferenceAbandonsThatCallbackAndIsLoggedOnce) {
    struct Case {
        const char* name;
        bool setThenDestroy;
    };
    for (const Case c : {Case{"never set", false}, Case{"target destroyed", true}}) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        Scene s;
        s.time().SetFixedStep(step());
        s.time().SetTimeScale(0.f);  // no physics lines
        RefUser* user = s.CreateObject("User").AddComponent<RefUser>();
        s.CreateObject("Other").AddComponent<Probe>();
        if (c.setThenDestroy) {
            SceneObject& t = s.CreateObject("Target");
            user->target = &t;
            // Destruction is deferred: the next tick still completes the update through this
            // reference, which is why one "update ends" is expected before the reference counts as
            // missing.
            s.Destroy(t);
            s.Tick();  // the target is still there during this frame
            EXPECT_EQ(CountLines(TakeTrace(), "U:update ends"), 1);
        }
        ClearTrace();
        for (int f = 0; f < 5; ++f) s.Tick();
        const std::vector<std::string> trace = TakeTrace();
        EXPECT_EQ(CountLines(trace, "U:update begins"), 5);
        EXPECT_EQ(CountLines(trace, "U:update ends"), 0);
        EXPECT_EQ(CountLines(trace, "U:late"), 5) << "its other callbacks still run";
        EXPECT_EQ(CountLines(trace, "Other:update"), 5) << "other components still update";
        EXPECT_EQ(Errors("RefUser on '/User': missing reference target"), 1) << LogText();
        // The total must also be 1: five failing updates add no repeats and no error of another
        // kind.
        EXPECT_EQ(Errors(), 1) << LogText();
    }
}

TEST_F(CoreTest, MissingReferencesAreLoggedOncePerComponentAndReference) {
    time().SetTimeScale(0.f);
    RefUser* first = scene().CreateObject("First").AddComponent<RefUser>();
    scene().CreateObject("Second").AddComponent<RefUser>();
    Event<> event;
    event.Add(Callback<>::Bind(first, &RefUser::Use));
    first->StartRoutine(first->UseEveryFrame());
    first->ScheduleRepeating("Use", 0.f, 0.f);
    for (int f = 0; f < 4; ++f) {
        StepFrames(1);
        // The helper is now used from three places, the routine, the scheduled call and this
        // event, yet they share one log entry because the component and the reference are the
        // same.
        event.Raise();
    }
    EXPECT_EQ(CountLines(TakeTrace(), "routine went past the helper"), 0);
    EXPECT_EQ(scene().routines().Count(), 0u) << "the routine that failed is over";
    EXPECT_TRUE(first->IsScheduled("Use")) << "a failed scheduled call still repeats";
    EXPECT_EQ(Errors("RefUser on '/First': missing reference target"), 1) << LogText();
    EXPECT_EQ(Errors("RefUser on '/First': missing reference helper"), 1) << LogText();
    EXPECT_EQ(Errors("RefUser on '/Second': missing reference target"), 1) << LogText();
    // First's target, First's helper and Second's target make 3. Second's helper is never used, so
    // it adds nothing.
    EXPECT_EQ(Errors(), 3) << LogText();
}

// Throws a plain error from its update.
class Thrower : public Component {
public:
    int updates = 0;
    void OnUpdate() override {
        // Counted before the throw, so the count shows the update is still entered in each frame
        // after a failure.
        ++updates;
        throw std::runtime_error("out of film");
    }
};

TEST_F(CoreTest, OtherFailuresInACallbackAreContainedToo) {
    Thrower* t = scene().CreateObject("T").AddComponent<Thrower>();
    scene().CreateObject("P").AddComponent<Probe>();
    StepFrames(3);
    EXPECT_EQ(t->updates, 3);
    EXPECT_EQ(CountLines(TakeTrace(), "P:update"), 3);
    EXPECT_EQ(Errors("Thrower on '/T': update failed: out of film"), 1) << LogText();
}

}  // namespace
}  // namespace sq::test
