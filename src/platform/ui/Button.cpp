#include "platform/ui/Button.h"

#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"

namespace sq {

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("pressedTint", &Button::pressedTint)
        .Field("pressedScale", &Button::pressedScale)
        .Operation("Press", &Button::Press)
        .Validate([](const Button& b) -> std::optional<std::string> {
            if (!(b.pressedScale > 0.f)) return "a pressedScale above 0 (1 keeps the size)";
            return BoundListener::Check(b.onClick, "onClick");
        });
}

void Button::RemoveAllListeners() {
    const auto listeners = clicked_.Load();
    if (!listeners) return;
    // Each Remove takes one subscription off, so duplicates go one by one.
    for (const Callback<>& l : *listeners) clicked_.Remove(l);
}

void Button::Press() {
    if (!isShown() || !interactable) return;
    BoundListener::InvokeAll(onClick, *this, "onClick");
    clicked_.Raise();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable) return;
    held_ = true;
    ShowPressed();
}

void Button::OnPointerUp(const PointerEventData&) {
    // Undone before the click is decided: the pressed scale must not shrink the area the up is
    // tested against.
    held_ = false;
    ShowReleased();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::OnHidden() {
    held_ = false;
    ShowReleased();
}

void Button::ShowPressed() {
    Graphic* g = targetGraphic.get();
    if (!g || tinted_) return;
    tinted_ = g;
    restColor_ = g->color;
    pressedColor_ = Color(restColor_.r * pressedTint.r, restColor_.g * pressedTint.g, restColor_.b * pressedTint.b,
                          restColor_.a * pressedTint.a);
    g->color = pressedColor_;
    Transform& t = g->transform();
    restScale_ = t.localScale();
    pressedScaleApplied_ = restScale_ * pressedScale;
    t.SetLocalScale(pressedScaleApplied_);
}

void Button::ShowReleased() {
    Graphic* g = tinted_.get();
    tinted_.Reset();
    if (!g) return;
    // A tween or script that changed the colour or scale while the button was held wins.
    if (g->color == pressedColor_) g->color = restColor_;
    Transform& t = g->transform();
    if (t.localScale() == pressedScaleApplied_) t.SetLocalScale(restScale_);
}

}  // namespace sq
