#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/BoundListener.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ValueControl.h"

namespace sq {

class WidgetRect;

/// Which way a slider's value grows along its track.
enum class SliderDirection : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

/// A value between a minimum and a maximum, set by dragging the handle or pressing on the track.
/// The track is the handle's parent rectangle (or the fill's, or the slider's own); the handle
/// is anchored at the value's place along it and the fill spans from the track's start to there.
/// A change of value calls the listeners bound in the scene (with the new value unless they
/// give their own argument), then `onValueChanged`.
class Slider : public Component, public PointerHandler, public ValueControl {
public:
    static constexpr const char* kTypeName = "Slider";
    static void Describe(TypeBuilder<Slider>& t);

    /// A slider that is not interactable ignores the pointer and scripted input.
    bool interactable = true;
    /// The range; call Refresh() after changing it, the direction or wholeNumbers by code.
    float minValue = 0.f;
    float maxValue = 1.f;
    /// Values are rounded to whole numbers.
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// The fill, stretched from the track's start to the value (none = no fill).
    Ref<WidgetRect> fillRect{"fillRect"};
    /// The handle, anchored at the value (none = no handle).
    Ref<WidgetRect> handleRect{"handleRect"};
    /// Listeners bound in the scene ("onValueChanged" in scene files), called before the event.
    std::vector<BoundListener> boundValueChanged;
    /// Raised with the new value whenever the value changes.
    Event<float> onValueChanged;

    /// The current value.
    float value() const { return value_; }
    /// Sets the value (clamped, rounded for whole numbers); notifies when it changed.
    void SetValue(float v) { Set(v, true); }
    /// Sets the value without notifying anyone.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// The value as a fraction of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    /// Sets the value from a fraction of the range; notifies when it changed.
    void SetNormalizedValue(float fraction);
    /// Sets the value as a drag would: ignored (with a warning) when hidden or not interactable.
    void SetValueFromInput(float v) override;
    /// Re-applies the range to the value without notifying, and moves the handle and fill.
    void Refresh();

    void OnCreate() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnHidden() override;

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void UpdateVisuals();
    bool reversed() const;
    int axis() const;
    /// The rectangle the pointer slides along.
    const WidgetRect* track() const;
    /// Where a screen point lies along the track, in track lengths from its start edge (unclamped).
    bool TrackFraction(Vec2 screenPoint, float& fraction) const;
    void SetFromPointer(Vec2 screenPoint);

    float value_ = 0.f;
    bool dragging_ = false;
    // Track fraction between the pointer and the handle's centre when the handle was grabbed,
    // so taking hold of the handle does not make it jump under the finger.
    float grabOffset_ = 0.f;
};

}  // namespace sq
