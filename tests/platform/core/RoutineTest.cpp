// Routines: waits and the time scale, the phase a wait first advances in, stopping.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Probe.h"
#include "platform/core/FieldJson.h"

namespace sq::test {
namespace {

// Remembers the frame its routine resumed in.
class Waiter : public Component {
public:
    // Zero can stand for "not yet" because the waits start after 30 frames, so a real resume is at
    // frame 31 or later.
    uint64_t resumedAt = 0;  // 0 = not yet
    // The wait is taken by value, so the coroutine frame holds its own copy for as long as the
    // routine is suspended.
    template <class W>
    Routine WaitThenMark(W wait) {
        co_await wait;
        resumedAt = scene().time().frameCount();
    }
};

TEST_F(CoreTest, WaitsResumeInTheExpectedFrameAtEachTimeScale) {
    struct Case {
        const char* name;
        std::function<Routine(Waiter&)> make;
        float timeScale;
        uint64_t expectedFrame;  // frames after the start; 0 = never
    };
    // The expected counts follow from 60 frames a second. At scale 0.5 a frame adds 1/120 of a
    // game second, so one game second takes 120 frames, while one real second takes 60 at any
    // scale. A quarter second is 0.25 * 60 = 15. A wait of zero still resumes in the next frame,
    // not at once, even when game time stands still.
    const Case cases[] = {
        {"1 game second at scale 1", [](Waiter& w) { return w.WaitThenMark(WaitSeconds{1.f}); }, 1.f, 60},
        {"1 game second at scale 0.5", [](Waiter& w) { return w.WaitThenMark(WaitSeconds{1.f}); }, 0.5f, 120},
        {"1 game second at scale 0", [](Waiter& w) { return w.WaitThenMark(WaitSeconds{1.f}); }, 0.f, 0},
        {"0.25 game seconds", [](Waiter& w) { return w.WaitThenMark(WaitSeconds{0.25f}); }, 1.f, 15},
        {"0 game seconds", [](Waiter& w) { return w.WaitThenMark(WaitSeconds{0.f}); }, 0.f, 1},
        {"1 real second at scale 1", [](Waiter& w) { return w.WaitThenMark(WaitRealSeconds{1.f}); }, 1.f, 60},
        {"1 real second at scale 0.5", [](Waiter& w) { return w.WaitThenMark(WaitRealSeconds{1.f}); }, 0.5f, 60},
        {"1 real second at scale 0", [](Waiter& w) { return w.WaitThenMark(WaitRealSeconds{1.f}); }, 0.f, 60},
        {"next frame at scale 0", [](Waiter& w) { return w.WaitThenMark(WaitNextFrame{}); }, 0.f, 1},
        {"end of frame at scale 0", [](Waiter& w) { return w.WaitThenMark(WaitEndOfFrame{}); }, 0.f, 1},
    };
    constexpr int kFrames = 600;  // ten seconds at 60 Hz: "never" means not within these
    // Frames run before the wait starts, so that game and real time differ by then.
    constexpr uint64_t kLeadIn = 30;
    for (const Case& c : cases) {
        Scene s;
        s.time().SetFixedStep(step());
        s.time().SetTimeScale(c.timeScale);
        Waiter* w = s.CreateObject("w").AddComponent<Waiter>();
        for (uint64_t f = 0; f < kLeadIn; ++f) s.Tick();
        w->StartRoutine(c.make(*w));
        for (int f = 0; f < kFrames && w->resumedAt == 0; ++f) s.Tick();
        // Zero is kept apart because subtracting the lead-in from it would wrap around in unsigned
        // arithmetic. A wait that resumes in frame 31 gives 31 - 30 = 1.
        const uint64_t waited = w->resumedAt == 0 ? 0 : w->resumedAt - kLeadIn;
        EXPECT_EQ(waited, c.expectedFrame) << c.name;
    }
}

TEST_F(CoreTest, TheFirstStepRunsInsideStartRoutine) {
    Probe* p = scene().CreateObject("A").AddComponent<Probe>();
    ClearTrace();
    auto steps = []() -> Routine {
        Record("step 1");
        co_await WaitNextFrame{};
        Record("step 2");
    };
    const RoutineHandle h = p->StartRoutine(steps());
    // No frame has run yet, so this line can only come from StartRoutine itself. TraceLines leaves
    // the trace in place, which is why "step 1" appears again in the next comparison.
    EXPECT_EQ(TraceLines(), Lines({"step 1"}));
    EXPECT_TRUE(h.Running());
    // Keeps physics steps out of the exact list of lines compared below.
    time().SetTimeScale(0.f);
    StepFrames(1);
    EXPECT_EQ(TakeTrace(), Lines({"step 1", "A:first", "A:update", "step 2", "A:late"}));
    EXPECT_FALSE(h.Running());
    h.Stop();  // harmless once ended
    StepFrames(1);
}

// Records its update and after-update with the frame, and calls `at` in every phase where a
// test may start something: "update", "late", "ping" (scheduled call), "routine" (the routine
// phase) and "end" (the end-of-frame phase).
class Marker : public Component {
public:
    static constexpr const char* kTypeName = "Marker";
    static void Describe(TypeBuilder<Marker>& t) { t.Operation("Ping", &Marker::Ping); }
    // Called without a check, so it must be set before the first tick; calling an empty
    // std::function throws.
    std::function<void(Marker&, const std::string&)> at;

    void OnUpdate() override {
        Record(AtFrame("update"));
        at(*this, "update");
    }
    void OnLateUpdate() override {
        Record(AtFrame("late"));
        at(*this, "late");
    }
    void Ping() { at(*this, "ping"); }
    // Takes turns between the two waits, so each frame calls `at` once in the routine phase and
    // once in the end-of-frame phase. It records nothing itself and so never comes between the
    // lines the test compares.
    Routine Drive() {
        for (;;) {
            co_await WaitNextFrame{};
            at(*this, "routine");
            co_await WaitEndOfFrame{};
            at(*this, "end");
        }
    }
};

TEST_F(CoreTest, AWaitStartedInAPhaseFirstAdvancesInTheNextRunOfItsPhase) {
    struct Case {
        const char* startedIn;
        std::function<Routine()> make;
        const char* resumes;  // the routine's line
        const char* after;    // the line just before it
    };
    // Each wait is started in frame 2. The routine phase comes after update, yet a WaitNextFrame
    // started in the update of frame 2 skips that frame's phase and resumes after "update@3". A
    // WaitEndOfFrame started there still catches the end of frame 2, after "late@2". Started in
    // the end phase itself, it has to wait for the end of frame 3.
    const Case cases[] = {
        {"update", [] { return RecordAfter(WaitNextFrame{}, "R"); }, "R@3", "update@3"},
        {"update", [] { return RecordAfter(WaitSeconds{0.f}, "R"); }, "R@3", "update@3"},
        {"update", [] { return RecordAfter(WaitEndOfFrame{}, "R"); }, "R@2", "late@2"},
        {"late", [] { return RecordAfter(WaitNextFrame{}, "R"); }, "R@3", "update@3"},
        {"late", [] { return RecordAfter(WaitEndOfFrame{}, "R"); }, "R@2", "late@2"},
        {"routine", [] { return RecordAfter(WaitNextFrame{}, "R"); }, "R@3", "update@3"},
        {"routine", [] { return RecordAfter(WaitEndOfFrame{}, "R"); }, "R@2", "late@2"},
        {"ping", [] { return RecordAfter(WaitNextFrame{}, "R"); }, "R@3", "update@3"},
        {"ping", [] { return RecordAfter(WaitEndOfFrame{}, "R"); }, "R@2", "late@2"},
        {"end", [] { return RecordAfter(WaitNextFrame{}, "R"); }, "R@3", "update@3"},
        {"end", [] { return RecordAfter(WaitEndOfFrame{}, "R"); }, "R@3", "late@3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("started in ") + c.startedIn + ", expecting " + c.resumes);
        Scene s;
        s.time().SetFixedStep(step());
        Marker* m = s.CreateObject("M").AddComponent<Marker>();
        m->at = [&c](Marker& self, const std::string& phase) {
            const uint64_t frame = self.scene().time().frameCount();
            // The call is set up one frame early so that the "ping" phase occurs in frame 2, like
            // the other phases under test.
            if (frame == 1 && phase == "update") self.Schedule("Ping", 0.f);  // due in frame 2
            if (frame == 2 && phase == c.startedIn) self.StartRoutine(c.make());
        };
        m->StartRoutine(m->Drive());
        ClearTrace();
        // The latest expected resume is in frame 3, so four frames leave one to spare.
        for (int f = 0; f < 4; ++f) s.Tick();
        const std::vector<std::string> trace = TakeTrace();
        const auto it = std::find(trace.begin(), trace.end(), c.resumes);
        ASSERT_NE(it, trace.end()) << testing::PrintToString(trace);
        // The line before the match is read next, so the match must not be the first line.
        ASSERT_NE(it, trace.begin());
        // The neighbouring line identifies the phase, which the frame number alone can't: after
        // "update@3" it is the routine phase, after "late@3" the end of the frame.
        EXPECT_EQ(*(it - 1), c.after) << testing::PrintToString(trace);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), c.resumes), 1);
    }
}

// Leaves a line when the routine frame holding it is destroyed.
struct FrameSentinel {
    // Held by value, so the destructor needs nothing from the component, which may be gone by
    // then.
    std::string line;
    ~FrameSentinel() { Record(line); }
};

int CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

class Counter : public Component {
public:
    // Assigned from the result of StartRoutine, so it is still empty while the routine's first
    // step runs. That is why StopsItself uses it only after its first wait.
    RoutineHandle self;
    // Records "<name> tick" every frame; the trace outlives the component.
    Routine Count(std::string name) {
        // The loop below never ends by itself, so "<name> gone" appears only when the suspended
        // routine is destroyed from outside.
        FrameSentinel sentinel{name + " gone"};
        for (;;) {
            co_await WaitNextFrame{};
            Record(name + " tick");
        }
    }
    Routine StopsItself() {
        Record("a");
        co_await WaitNextFrame{};
        Record("b");
        self.Stop();
        Record("c");  // a stopped routine runs on to its next wait, no further
        co_await WaitNextFrame{};
        Record("d");
    }
};

TEST_F(CoreTest, AHandleStopsItsRoutineAtOnceAndStoppingAgainIsHarmless) {
    Counter* c = scene().CreateObject("c").AddComponent<Counter>();
    const RoutineHandle h = c->StartRoutine(c->Count("one"));
    const RoutineHandle other = c->StartRoutine(c->Count("two"));
    StepFrames(3);
    EXPECT_EQ(CountOf(TakeTrace(), "one tick"), 3);
    c->StopRoutine(h);
    // The trace was emptied just before the stop, so this line proves the routine's locals were
    // destroyed inside StopRoutine, without waiting for a frame.
    EXPECT_EQ(TakeTrace(), Lines({"one gone"}));
    EXPECT_FALSE(h.Running());
    EXPECT_TRUE(other.Running());
    h.Stop();
    c->StopRoutine(h);
    RoutineHandle().Stop();
    StepFrames(2);
    // The repeated stops left no second "one gone", and the other routine on the same component
    // kept ticking.
    EXPECT_EQ(TakeTrace(), Lines({"two tick", "two tick"}));
}

TEST_F(CoreTest, ARoutineCanStopItself) {
    Counter* c = scene().CreateObject("c").AddComponent<Counter>();
    c->self = c->StartRoutine(c->StopsItself());
    StepFrames(3);
    EXPECT_EQ(TakeTrace(), Lines({"a", "b", "c"}));
    EXPECT_FALSE(c->self.Running());
    c->self.Stop();
}

TEST_F(CoreTest, RoutinesStopWhenTheObjectGoesInactiveOrTheComponentIsDestroyed) {
    // StopsAtOnce means the routine is destroyed within the action itself.
    // StopsBeforeTheNextRoutinePhase means it is still running when the action returns but never
    // ticks again. Runs means the action has no effect on it.
    enum class Expect { Runs, StopsAtOnce, StopsBeforeTheNextRoutinePhase };
    struct Case {
        const char* name;
        std::function<void(Scene&, SceneObject& parent, Counter&)> act;
        Expect expect;
    };
    const Case cases[] = {
        {"object deactivated", [](Scene&, SceneObject&, Counter& c) { c.gameObject().SetActive(false); },
         Expect::StopsAtOnce},
        {"parent deactivated", [](Scene&, SceneObject& p, Counter&) { p.SetActive(false); },
         Expect::StopsAtOnce},
        {"moved under an inactive object",
         [](Scene& s, SceneObject&, Counter& c) {
             SceneObject& off = s.CreateObject("off");
             off.SetActive(false);
             c.gameObject().SetParent(&off);
         },
         Expect::StopsAtOnce},
        {"component destroyed", [](Scene& s, SceneObject&, Counter& c) { s.Destroy(c); },
         Expect::StopsBeforeTheNextRoutinePhase},
        {"object destroyed", [](Scene& s, SceneObject&, Counter& c) { s.Destroy(c.gameObject()); },
         Expect::StopsBeforeTheNextRoutinePhase},
        {"parent destroyed", [](Scene& s, SceneObject& p, Counter&) { s.Destroy(p); },
         Expect::StopsBeforeTheNextRoutinePhase},
        {"component disabled", [](Scene&, SceneObject&, Counter& c) { c.SetEnabled(false); }, Expect::Runs},
        {"another object deactivated",
         [](Scene& s, SceneObject&, Counter&) { s.CreateObject("other").SetActive(false); }, Expect::Runs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.time().SetFixedStep(step());
        SceneObject& parent = s.CreateObject("parent");
        SceneObject& child = s.CreateObject("c", &parent);
        Counter* counter = child.AddComponent<Counter>();
        const RoutineHandle h = counter->StartRoutine(counter->Count("r"));
        // One frame first, so that the action meets a routine that has already resumed once and is
        // suspended in its loop.
        s.Tick();
        ClearTrace();
        c.act(s, parent, *counter);
        EXPECT_EQ(TakeTrace(), c.expect == Expect::StopsAtOnce ? Lines({"r gone"})
                                                               : std::vector<std::string>{});
        // After Destroy the handle still reports running, because the destruction is carried out
        // later in the next frame.
        EXPECT_EQ(h.Running(), c.expect != Expect::StopsAtOnce);
        s.Tick();
        s.Tick();
        const std::vector<std::string> trace = TakeTrace();
        if (c.expect == Expect::Runs) {
            EXPECT_EQ(trace, Lines({"r tick", "r tick"}));
        } else if (c.expect == Expect::StopsBeforeTheNextRoutinePhase) {
            // There is no "r tick" before it, so the routine was destroyed before its phase came
            // round in the next frame.
            EXPECT_EQ(trace, Lines({"r gone"}));
        } else {
            // "r gone" was already taken right after the action, so nothing is left to record.
            EXPECT_TRUE(trace.empty()) << testing::PrintToString(trace);
        }
        EXPECT_EQ(h.Running(), c.expect == Expect::Runs);
        // Only these cases may touch the child and the counter again; in the destroyed cases one
        // or both no longer exist.
        if (c.expect == Expect::StopsAtOnce) {
            // Coming back does not restart a stopped routine.
            child.SetParent(&parent);
            // Together with the reparenting, these calls undo whichever of the three actions was
            // applied; for the other two they change nothing.
            parent.SetActive(true);
            child.SetActive(true);
            // Without this check, the empty trace below could just mean that the object was still
            // inactive.
            ASSERT_TRUE(counter->isShown());
            s.Tick();
            EXPECT_TRUE(TraceLines().empty());
        }
    }
}

TEST_F(CoreTest, ARoutineCannotStartOnAnInactiveObject) {
    SceneObject& o = scene().CreateObject("o");
    Counter* c = o.AddComponent<Counter>();
    o.SetActive(false);
    // On an active object this call would run the body up to its first wait. Here the body is
    // never entered, so the sentinel is never built and not even "r gone" appears.
    const RoutineHandle h = c->StartRoutine(c->Count("r"));
    EXPECT_FALSE(h.Running());
    StepFrames(2);
    EXPECT_TRUE(TraceLines().empty()) << "its body never ran";
    EXPECT_EQ(Warnings("Counter on '/o': a routine can't start while its object is inactive"), 1)
        << LogText();
}

}  // namespace
}  // namespace sq::test
