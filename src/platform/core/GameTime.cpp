#include "platform/core/GameTime.h"

#include <algorithm>
#include <cmath>

namespace sq {

void GameTime::SetFixedStep(std::optional<double> realStep) {
    if (realStep && *realStep > 0.0) {
        fixedStep_ = std::min(*realStep, kMaxRealStep);
    } else {
        fixedStep_.reset();
    }
}

int GameTime::BeginFrame(double measuredRealStep) {
    double real = fixedStep_ ? *fixedStep_ : measuredRealStep;
    real = std::isfinite(real) ? std::clamp(real, 0.0, kMaxRealStep) : 0.0;
    const double game = real * static_cast<double>(timeScale_);
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(real);
    deltaTime_ = static_cast<float>(game);
    realtime_ += real;
    time_ += game;
    physicsAccumulator_ += game;
    int steps = 0;
    while (physicsAccumulator_ + kTimeEpsilon >= kFixedDeltaTime) {
        physicsAccumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
    return steps;
}

}  // namespace sq
