#include "platform/render/FrameTimeWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace sq {
namespace {

constexpr double kFast = 1.0 / 60.0;
constexpr double kSlow = 1.0 / 25.0;

// Feeds the frames; returns the index of the frame that tripped the watch, or -1.
int TripsAt(FrameTimeWatch& w, const std::vector<double>& frames) {
    for (size_t i = 0; i < frames.size(); ++i) {
        if (w.Add(frames[i])) return static_cast<int>(i);
    }
    return -1;
}

std::vector<double> Repeat(double seconds, int n) { return std::vector<double>(static_cast<size_t>(n), seconds); }

std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(FrameTimeWatch, JudgesAWholeWindowOfFramesAfterTheWarmUp) {
    constexpr int kWindow = 10;
    constexpr int kWarmup = 5;
    struct Case {
        const char* what;
        std::vector<double> frames;
        int tripsAt;
    };
    const Case cases[] = {
        {"fast frames never trip", Repeat(kFast, 100), -1},
        {"slow frames trip once a window is full", Repeat(kSlow, 100), kWarmup + kWindow - 1},
        {"slow warm-up frames are not counted", Join(Repeat(1.0 / 5.0, kWarmup), Repeat(kFast, 50)), -1},
        {"stalls are not slow frames", Join(Repeat(kFast, 20), Join(Repeat(2.0, 3), Repeat(kFast, 50))), -1},
        {"a short hitch averages out",
         Join(Repeat(kFast, 20), Join(Repeat(0.05, 2), Repeat(kFast, 50))), -1},
        {"frames turning slow trip when the average passes the budget",
         Join(Repeat(kFast, kWarmup + kWindow), Repeat(kSlow, 50)), kWarmup + kWindow + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTimeWatch w(1.0 / 40.0, kWindow, kWarmup);
        EXPECT_EQ(TripsAt(w, c.frames), c.tripsAt);
        EXPECT_EQ(w.tripped(), c.tripsAt >= 0);
    }
}

TEST(FrameTimeWatch, StaysTrippedUntilReset) {
    FrameTimeWatch w(1.0 / 40.0, 4, 0);
    EXPECT_EQ(TripsAt(w, Repeat(kSlow, 4)), 3);
    EXPECT_TRUE(w.Add(kFast)) << "fast frames later do not undo it";
    w.Reset();
    EXPECT_FALSE(w.tripped());
    EXPECT_EQ(w.average(), 0.0);
    EXPECT_EQ(TripsAt(w, Repeat(kFast, 20)), -1);
}

}  // namespace
}  // namespace sq
