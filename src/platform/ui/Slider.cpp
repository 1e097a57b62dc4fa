#include "platform/ui/Slider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/ui/WidgetGeometry.h"
#include "platform/ui/WidgetRect.h"

namespace sq {
namespace {

// Below this squared length (pixels²) the track is scaled to nothing and the pointer is ignored.
constexpr float kFlatTrackPixels2 = 1e-6f;

}  // namespace

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Field("interactable", &Slider::interactable)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value_)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::boundValueChanged)
        .Operation("SetValue", &Slider::SetValue)
        .Validate([](const Slider& s) -> std::optional<std::string> {
            // The finite tests are needed because a NaN bound would pass the comparison. Equal
            // bounds are allowed.
            if (!std::isfinite(s.minValue) || !std::isfinite(s.maxValue) || s.maxValue < s.minValue) {
                return "a maxValue at or above minValue (both finite)";
            }
            // Rounding follows clamping, so a maxValue of 2.5 would let a value round up to 3,
            // outside the range.
            if (s.wholeNumbers && (std::round(s.minValue) != s.minValue || std::round(s.maxValue) != s.maxValue)) {
                return "whole-number minValue and maxValue when wholeNumbers is on";
            }
            if (static_cast<int32_t>(s.direction) < 0 || static_cast<int32_t>(s.direction) > 3) {
                return "a direction of 0 (left to right), 1 (right to left), 2 (bottom to top) or 3 (top to bottom)";
            }
            return BoundListener::Check(s.boundValueChanged, "onValueChanged");
        });
}

float Slider::normalizedValue() const {
    // An empty range would otherwise divide zero by zero.
    if (maxValue == minValue) return 0.f;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float fraction) {
    if (std::isnan(fraction)) return;
    SetValue(minValue + (maxValue - minValue) * Clamp01(fraction));
}

void Slider::SetValueFromInput(float v) {
    if (!isShown() || !interactable) {
        Log::Warning("{}: value {} ignored, the slider is {}", DebugName(), v,
                     isShown() ? "not interactable" : "hidden");
        return;
    }
    SetValue(v);
}

void Slider::Refresh() {
    // A value loaded through its field has not passed through Set, so it is brought into range
    // here. Set would not do: it returns early on an unchanged value and leaves the visuals stale.
    if (!std::isnan(value_)) value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::OnCreate() { Refresh(); }

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!interactable) return;
    dragging_ = true;
    // Cleared on every accepted press, so a press on the track does not inherit the offset of an
    // earlier grab.
    grabOffset_ = 0.f;
    float at = 0.f;
    WidgetRect* handle = handleRect.get();
    if (handle && WidgetGeometry::ContainsScreenPoint(*handle, e.position) && TrackFraction(e.position, at)) {
        // Taking hold of the handle leaves the value alone; the drag then moves it by as much as
        // the finger moves.
        const float n = normalizedValue();
        // Grabbing at 0.55 a handle that sits at 0.5 stores 0.05; dragging to 0.75 then puts the
        // handle at 0.7.
        grabOffset_ = at - (reversed() ? 1.f - n : n);
        return;
    }
    SetFromPointer(e.position);
}

void Slider::OnPointerDrag(const PointerEventData& e) {
    // After a refused press or a hide, dragging_ is false, so the rest of that touch does nothing.
    if (!dragging_ || !interactable) return;
    SetFromPointer(e.position);
}

void Slider::OnPointerUp(const PointerEventData&) { dragging_ = false; }

void Slider::OnHidden() { dragging_ = false; }

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    const float next = Clamped(v);
    // Compared after clamping and rounding, so with whole numbers a move from 3.2 to 3.4 notifies
    // no one. It also ends the recursion when a listener sets the same value again.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (!notify) return;
    BoundListener::InvokeAll(boundValueChanged, *this, "onValueChanged", OpArg{next});
    onValueChanged.Raise(next);
}

float Slider::Clamped(float v) const {
    // Code can change the bounds without validation, and std::clamp requires them in order.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    const float c = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(c) : c;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

int Slider::axis() const {
    return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom ? 1 : 0;
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    const float at = reversed() ? 1.f - n : n;
    // Only the anchors along the slider's axis move; the other axis stays as the scene laid it out.
    if (WidgetRect* fill = fillRect.get()) {
        // At a normalized value of 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        fill->anchorMin[a] = reversed() ? at : 0.f;
        fill->anchorMax[a] = reversed() ? 1.f : at;
    }
    if (WidgetRect* handle = handleRect.get()) {
        handle->anchorMin[a] = at;
        handle->anchorMax[a] = at;
    }
}

const WidgetRect* Slider::track() const {
    if (const WidgetRect* handle = handleRect.get()) {
        if (const WidgetRect* p = handle->parentRect()) return p;
    }
    if (const WidgetRect* fill = fillRect.get()) {
        if (const WidgetRect* p = fill->parentRect()) return p;
    }
    return GetComponent<WidgetRect>();
}

bool Slider::TrackFraction(Vec2 screenPoint, float& fraction) const {
    const WidgetRect* t = track();
    if (!t) return false;
    // Along the track as drawn, so a turned or mirrored slider follows the finger.
    const std::array<Vec2, 4> c = WidgetGeometry::ScreenCorners(*t);
    const Vec2 along = axis() == 0 ? c[3] - c[0] : c[1] - c[0];
    const float length2 = glm::dot(along, along);
    // Also guards the division below.
    if (length2 < kFlatTrackPixels2) return false;
    // Projects the point onto the track, ignoring its distance to the side: for a track from (100,
    // 50) to (300, 50), the point (250, 80) gives 30000 / 40000 = 0.75.
    fraction = glm::dot(screenPoint - c[0], along) / length2;
    return true;
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    float at = 0.f;
    if (!TrackFraction(screenPoint, at)) return;
    // The offset was measured along the track, so it comes off before the flip for reversed
    // directions.
    const float f = at - grabOffset_;
    SetNormalizedValue(reversed() ? 1.f - f : f);  // clamped there: past the ends means the ends
}

}  // namespace sq
