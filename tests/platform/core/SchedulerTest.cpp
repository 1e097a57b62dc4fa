// Scheduled calls of registered operations by name: once, repeating without drift, cancelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Probe.h"

namespace sq::test {
namespace {

// Collects the frames in which the probe's Ping runs.
void WatchPings(Probe& p, std::vector<uint64_t>& frames) {
    // frames is captured by reference, so it must outlive every tick in which the probe can still
    // ping. The assignment replaces any reaction the probe had before.
    p.react = [&frames](Probe& self, const std::string& step) {
        if (step == "ping") frames.push_back(self.scene().time().frameCount());
    };
}

TEST_F(CoreTest, AScheduledCallRunsOnceAfterItsDelayInGameTime) {
    struct Case {
        float delay;
        float timeScale;
        uint64_t frame;  // at 60 frames a second
    };
    // The expected frame is delay / timeScale * 60, rounded up and at least 1. For 0.51 s at full
    // speed that is 30.6, so frame 31; for 0.5 s at quarter speed it is 2 s of real time, so frame
    // 120.
    const Case cases[] = {
        {0.f, 1.f, 1},      // due at once: the next scheduled-call phase
        {0.5f, 1.f, 30},    // 30 / 60 s exactly
        {0.51f, 1.f, 31},
        {0.5f, 0.5f, 60},   // half speed
        {0.5f, 0.25f, 120},
    };
    for (const Case& c : cases) {
        // Each case gets its own scene, because the expected frames are absolute and count from
        // that scene's first tick.
        Scene s;
        s.time().SetFixedStep(step());
        s.time().SetTimeScale(c.timeScale);
        Probe* p = s.CreateObject("A").AddComponent<Probe>();
        std::vector<uint64_t> frames;
        WatchPings(*p, frames);
        p->Schedule("Ping", c.delay);
        EXPECT_TRUE(p->IsScheduled("Ping"));
        // 240 ticks is twice the latest due frame, so a call that wrongly ran again would add a
        // second entry to frames.
        for (int f = 0; f < 240; ++f) s.Tick();
        // Comparing the whole vector checks the number of runs and the frame in one go.
        EXPECT_EQ(frames, std::vector<uint64_t>{c.frame}) << "delay " << c.delay << " scale " << c.timeScale;
        EXPECT_FALSE(p->IsScheduled("Ping"));
        EXPECT_EQ(s.scheduler().Count(), 0u);
    }
}

TEST_F(CoreTest, TimeScaleZeroHoldsScheduledCalls) {
    Probe* p = scene().CreateObject("A").AddComponent<Probe>();
    p->Schedule("Ping", 0.1f);
    time().SetTimeScale(0.f);
    // 120 frames would be 2 s at full speed, far beyond the 0.1 s delay, but at scale 0 no game
    // time passes. The 6 frames after the scale is restored are exactly the 0.1 s that is still
    // owed.
    StepFrames(120);
    EXPECT_EQ(p->pings, 0);
    time().SetTimeScale(1.f);
    StepFrames(6);
    EXPECT_EQ(p->pings, 1);
}

TEST_F(CoreTest, RepeatingCallsKeepTheRemainderOverManyPeriods) {
    struct Case {
        float delay;
        float period;
        // The k-th call (k = 0, 1, ...) is due at delay + k * period; at 60 frames a second it
        // runs in the first frame whose time reaches that, i.e. frame ceil(60 * due). Written
        // in tenths of a frame so the expectation is exact integer arithmetic.
        int delayTenthFrames;
        int periodTenthFrames;
    };
    const Case cases[] = {
        {0.035f, 0.035f, 21, 21},  // 2.1 frames: a drifting repeat would run every 3 frames
        {0.5f, 0.25f, 300, 150},
        {0.f, 0.1f, 0, 60},
    };
    constexpr int kFrames = 600;
    for (const Case& c : cases) {
        Scene s;
        s.time().SetFixedStep(step());
        Probe* p = s.CreateObject("A").AddComponent<Probe>();
        std::vector<uint64_t> frames;
        WatchPings(*p, frames);
        p->ScheduleRepeating("Ping", c.delay, c.period);
        for (int f = 0; f < kFrames; ++f) s.Tick();

        std::vector<uint64_t> expected;
        // The loop ends only through the break, once a due frame lies past the simulated range.
        // For the first case the dues 21, 42, 63 give frames 3, 5, 7, and so on up to 21 for k =
        // 9; then due 231 gives frame 24, the one longer gap that makes up for the collected
        // remainder.
        for (int k = 0;; ++k) {
            const int due = c.delayTenthFrames + k * c.periodTenthFrames;
            // Adding 9 before the integer division rounds up: 42 tenths become 51 / 10 = 5. A due
            // time of 0 would give frame 0, hence the lower limit of 1.
            const int frame = std::max(1, (due + 9) / 10);  // nothing runs before frame 1
            if (frame > kFrames) break;
            expected.push_back(static_cast<uint64_t>(frame));
        }
        EXPECT_EQ(frames, expected) << "delay " << c.delay << " period " << c.period;
        EXPECT_TRUE(p->IsScheduled("Ping"));
    }
}

TEST_F(CoreTest, CancellingTakesEffectAtOnce) {
    struct Case {
        const char* name;
        // Run in frame 30, in A's update or A's Ping; B's Ping is due in frame 30 too.
        bool fromScheduledCall;
    };
    // In both cases B's Ping is already due in the frame that cancels it. The second case is the
    // stricter one, as the scheduled-call phase is already running when the cancel arrives.
    for (const Case c : {Case{"from an update", false}, Case{"from an earlier scheduled call", true}}) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.time().SetFixedStep(step());
        Probe* a = s.CreateObject("A").AddComponent<Probe>();
        Probe* b = s.CreateObject("B").AddComponent<Probe>();
        // A is created and scheduled first, and the expected trace relies on its Ping running
        // ahead of B's calls in frame 30.
        a->Schedule("Ping", 0.5f);
        b->ScheduleRepeating("Ping", 0.25f, 0.25f);  // frames 15, 30, 45 ...
        b->Schedule("Pong", 0.5f);                   // another name: stays
        // The probe pointer and the case are captured by value; b stays valid because the scene
        // lives until the end of the loop body.
        a->react = [b, c](Probe& self, const std::string& step) {
            // A pings only once, so the step name is enough there, but updates come every frame
            // and need the frame number as well.
            const bool now = c.fromScheduledCall ? step == "ping"
                                                 : (step == "update" && self.scene().time().frameCount() == 30);
            if (!now) return;
            b->CancelScheduled("Ping");
            Record(b->IsScheduled("Ping") ? "still scheduled" : "cancelled");
        };
        // Stopping after frame 29 leaves B with just its ping from frame 15. The trace is then
        // cleared, so that what follows comes from frame 30 alone.
        for (int f = 0; f < 29; ++f) s.Tick();
        EXPECT_EQ(b->pings, 1);
        ClearTrace();
        s.Tick();
        std::vector<std::string> trace = TakeTrace();
        // The probes record other steps too, such as updates; only pings, pongs and the outcome of
        // the cancel matter for the order.
        trace.erase(std::remove_if(trace.begin(), trace.end(),
                                   [](const std::string& l) { return l.find(":ping") == std::string::npos &&
                                                                     l.find(":pong") == std::string::npos &&
                                                                     l.find("cancel") == std::string::npos &&
                                                                     l.find("still") == std::string::npos; }),
                    trace.end());
        // The two orders also show that updates run before scheduled calls within a frame: a
        // cancel from the update comes ahead of A's ping.
        EXPECT_EQ(trace, c.fromScheduledCall ? Lines({"A:ping", "cancelled", "B:pong"})
                                             : Lines({"cancelled", "A:ping", "B:pong"}));
        // These ticks cover frames 45, 60, 75 and 90, where the repeat would have run again.
        for (int f = 0; f < 60; ++f) s.Tick();
        EXPECT_EQ(b->pings, 1);
    }
}

TEST_F(CoreTest, ARepeatingCallCanCancelItself) {
    Probe* p = scene().CreateObject("A").AddComponent<Probe>();
    p->react = [](Probe& self, const std::string& step) {
        // This relies on pings already including the current call: the cancel happens inside the
        // third run, so the count stays at 3.
        if (step == "ping" && self.pings == 3) self.CancelScheduled("Ping");
    };
    p->ScheduleRepeating("Ping", 0.f, 0.1f);
    StepFrames(120);
    EXPECT_EQ(p->pings, 3);
    // A repeat cancelled from within its own run must not be put back for its next period
    // afterwards.
    EXPECT_EQ(scene().scheduler().Count(), 0u);
}

TEST_F(CoreTest, ACallScheduledDuringTheScheduledPhaseWaitsForTheNextFrame) {
    Probe* p = scene().CreateObject("A").AddComponent<Probe>();
    p->react = [](Probe& self, const std::string& step) {
        if (step == "ping") {
            Record(AtFrame("ping"));
            // A zero delay is due at once, yet the call waits for frame 2. Calls added during the
            // phase are held back, so an operation that reschedules itself with no delay can't
            // keep one frame busy forever.
            self.Schedule("Pong", 0.f);
        }
        if (step == "pong") Record(AtFrame("pong"));
    };
    p->Schedule("Ping", 0.f);
    StepFrames(3);
    std::vector<std::string> trace = TakeTrace();
    // Only the lines built by AtFrame contain an '@', so this drops the probe's own trace lines.
    trace.erase(std::remove_if(trace.begin(), trace.end(),
                               [](const std::string& l) { return l.find('@') == std::string::npos; }),
                trace.end());
    EXPECT_EQ(trace, Lines({"ping@1", "pong@2"}));
}

TEST_F(CoreTest, SchedulingAnUnknownOperationLogsAnErrorAndSchedulesNothing) {
    Probe* p = scene().CreateObject("A").AddComponent<Probe>();
    p->Schedule("Pnig", 0.f);
    p->ScheduleRepeating("Nope", 0.f, 1.f);
    // The errors are expected before any frame has run: the name is checked when scheduling, not
    // when the call falls due.
    EXPECT_EQ(Errors("Probe on '/A': no operation named 'Pnig'"), 1) << LogText();
    EXPECT_EQ(Errors("no operation named 'Nope'"), 1) << LogText();
    EXPECT_FALSE(p->IsScheduled("Pnig"));
    EXPECT_EQ(scene().scheduler().Count(), 0u);
    StepFrames(2);
    // The total is still 2 after two more frames, so the refused calls cause no later errors.
    EXPECT_EQ(Errors(), 2);
}

}  // namespace
}  // namespace sq::test
