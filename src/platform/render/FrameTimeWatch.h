#pragma once
#include <cstddef>
#include <vector>

namespace sq {

// Watches how long frames take and says when they run long: the average over a window of frames
// above a budget. Frames right after start (loading, first uploads) and single stalls (the app
// sent to the background, a debugger) are not counted. Once it has tripped it stays tripped.
class FrameTimeWatch {
public:
    // 40 frames a second: below that the game feels sluggish on a phone.
    static constexpr double kDefaultBudgetSeconds = 1.0 / 40.0;
    // Two seconds at 60 frames a second: long enough that a passing hitch does not count.
    static constexpr int kDefaultWindow = 120;
    // Frames left out at the start.
    static constexpr int kDefaultWarmup = 60;
    // A frame longer than this is a stall, not a slow frame.
    static constexpr double kStallSeconds = 0.25;

    explicit FrameTimeWatch(double budgetSeconds = kDefaultBudgetSeconds, int window = kDefaultWindow,
                            int warmup = kDefaultWarmup);
    // Adds one frame's duration (seconds); true from the frame on which the average ran long.
    bool Add(double seconds);
    bool tripped() const { return tripped_; }
    // Average of the frames in the window so far (0 before any).
    double average() const;
    // Starts over (after a quality change, say).
    void Reset();

private:
    double budget_;
    int window_;
    int warmup_;
    int seen_ = 0;
    std::vector<double> frames_;  // ring of the last `window_` frames
    std::size_t next_ = 0;
    double sum_ = 0.0;
    bool tripped_ = false;
};

}  // namespace sq
