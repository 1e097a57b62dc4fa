#include "platform/render/FrameTimeWatch.h"

#include <algorithm>

namespace sq {

FrameTimeWatch::FrameTimeWatch(double budgetSeconds, int window, int warmup)
    : budget_(budgetSeconds), window_(std::max(1, window)), warmup_(std::max(0, warmup)) {
    frames_.reserve(static_cast<size_t>(window_));
}

bool FrameTimeWatch::Add(double seconds) {
    if (tripped_) return true;
    if (seen_ < warmup_) {
        ++seen_;
        return false;
    }
    if (!(seconds >= 0.0) || seconds > kStallSeconds) return false;
    if (frames_.size() < static_cast<size_t>(window_)) {
        frames_.push_back(seconds);
    } else {
        sum_ -= frames_[next_];
        frames_[next_] = seconds;
        next_ = (next_ + 1) % frames_.size();
    }
    sum_ += seconds;
    // Only a full window judges: a few slow frames at the start of one say nothing yet.
    if (frames_.size() == static_cast<size_t>(window_) && average() > budget_) tripped_ = true;
    return tripped_;
}

double FrameTimeWatch::average() const {
    return frames_.empty() ? 0.0 : sum_ / static_cast<double>(frames_.size());
}

void FrameTimeWatch::Reset() {
    seen_ = 0;
    frames_.clear();
    next_ = 0;
    sum_ = 0.0;
    tripped_ = false;
}

}  // namespace sq
