#pragma once
#include <cstdint>
#include <random>

#include "platform/math/Math.h"

namespace sq {

class Scene;
class UiInput;

/// Seeded random play for soak runs: one finger that touches down anywhere, drags about and
/// lifts, clicks on whichever buttons are shown, and zoom-slider values; the same seed and screen
/// give the same input every run. Its random numbers are its own, so the game's are untouched.
class InputMonkey {
public:
    /// Chances per frame (at 60 frames a second, a touch every half second or so, held for
    /// about a second; a click every two seconds; a slider value every six).
    static constexpr double kTouchDownChance = 0.035;
    static constexpr double kLiftChance = 0.018;
    static constexpr double kClickChance = 0.008;
    static constexpr double kSliderChance = 0.003;
    /// Largest finger travel between two frames, pixels.
    static constexpr float kMaxDragStepPx = 40.f;

    InputMonkey(uint64_t seed, Vec2 screen);

    /// Feeds one frame of input: pointer events into `ui`, clicks and slider values straight to the
    /// scene's shown buttons and sliders (the way a script's click and slider steps do).
    void Step(Scene& scene, UiInput& ui);

    uint64_t touches() const { return touches_; }
    uint64_t clicks() const { return clicks_; }
    uint64_t sliderMoves() const { return sliderMoves_; }

private:
    bool Chance(double p);
    float Uniform(float lo, float hi);
    void ClickSomething(Scene& scene);
    void MoveSomeSlider(Scene& scene);

    std::mt19937_64 rng_;
    Vec2 screen_;
    bool down_ = false;
    Vec2 finger_{0.f};
    uint64_t touches_ = 0, clicks_ = 0, sliderMoves_ = 0;
};

}  // namespace sq
