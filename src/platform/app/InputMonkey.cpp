/*
 * Turns a seeded random stream into touches, clicks and slider moves, one frame per Step call. All
 * draws come from the one generator in a fixed order, so an added or reordered draw changes
 * everything that follows for a given seed.
 */
#include "platform/app/InputMonkey.h"

#include <algorithm>
#include <vector>

#include "platform/core/Guard.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiInput.h"

namespace sq {

InputMonkey::InputMonkey(uint64_t seed, Vec2 screen) : rng_(seed), screen_(screen) {}

// The draw lies in [0, 1), so p = 0 never succeeds and p = 1 always does.
bool InputMonkey::Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }

float InputMonkey::Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

void InputMonkey::Step(Scene& scene, UiInput& ui) {
    if (!down_) {
        if (Chance(kTouchDownChance)) {
            finger_ = Vec2(Uniform(0.f, screen_.x), Uniform(0.f, screen_.y));
            ui.Push(UiInput::Kind::Down, finger_);
            down_ = true;
            ++touches_;
        }
    } else if (Chance(kLiftChance)) {
        ui.Push(UiInput::Kind::Up, finger_);
        down_ = false;
    } else {
        // Mostly up and down, as walking is; some turning. The finger may leave the screen a
        // little, as a real one does at the edge.
        finger_.x = std::clamp(finger_.x + Uniform(-0.5f, 0.5f) * kMaxDragStepPx, -8.f, screen_.x + 8.f);
        // Up to 40 px a step here against 20 px sideways.
        finger_.y = std::clamp(finger_.y + Uniform(-1.f, 1.f) * kMaxDragStepPx, -8.f, screen_.y + 8.f);
        ui.Push(UiInput::Kind::Move, finger_);
    }
    // Rolled each frame whatever the finger is doing, so a click can land in the middle of a drag.
    if (Chance(kClickChance)) ClickSomething(scene);
    if (Chance(kSliderChance)) MoveSomeSlider(scene);
}

void InputMonkey::ClickSomething(Scene& scene) {
    std::vector<Button*> shown;
    for (Button* b : scene.FindActiveComponents<Button>()) {
        if (b->interactable) shown.push_back(b);
    }
    if (shown.empty()) return;
    // Both bounds are inclusive, hence size() - 1, which would wrap on an empty list without the
    // return above.
    Button* b = shown[std::uniform_int_distribution<size_t>(0, shown.size() - 1)(rng_)];
    PointerEventData e;
    e.pressed = &b->gameObject();
    Guarded(b, "random click", [&] { b->OnPointerClick(e); });
    ++clicks_;
}

void InputMonkey::MoveSomeSlider(Scene& scene) {
    std::vector<Slider*> sliders = scene.FindActiveComponents<Slider>();
    if (sliders.empty()) return;
    Slider* s = sliders[std::uniform_int_distribution<size_t>(0, sliders.size() - 1)(rng_)];
    // The distribution needs lo <= hi, and a slider may have its minimum above its maximum.
    const float v = Uniform(std::min(s->minValue, s->maxValue), std::max(s->minValue, s->maxValue));
    Guarded(s, "random slider value", [&] { s->SetValueFromInput(v); });
    ++sliderMoves_;
}

}  // namespace sq
