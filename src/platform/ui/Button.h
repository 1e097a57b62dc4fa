#pragma once
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/BoundListener.h"
#include "platform/ui/PointerEvents.h"

namespace sq {

class Graphic;

/// A clickable widget. A click (down and up over it, or a scripted click) calls the listeners
/// bound in the scene in order, then those added at run time. While held it tints its target
/// graphic and shrinks a little.
class Button : public Component, public PointerHandler {
public:
    static constexpr const char* kTypeName = "Button";
    static void Describe(TypeBuilder<Button>& t);

    /// A button that is not interactable ignores presses and clicks.
    bool interactable = true;
    /// Listeners bound in the scene, called first on a click.
    std::vector<BoundListener> onClick;
    /// The graphic that shows the pressed look (none = no tint).
    Ref<Graphic> targetGraphic{"targetGraphic"};
    /// Multiplies the target graphic's colour while the button is held.
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.f};
    /// Scale of the target graphic's object while held (1 = no change).
    float pressedScale = 0.95f;

    /// Adds a run-time click listener (called after the scene's, in the order added).
    void AddListener(const Callback<>& listener) { clicked_.Add(listener); }
    /// Removes the last run-time listener equal to this one.
    void RemoveListener(const Callback<>& listener) { clicked_.Remove(listener); }
    /// Removes every run-time listener; the listeners bound in the scene stay.
    void RemoveAllListeners();
    /// Number of run-time listeners.
    size_t runtimeListenerCount() const { return clicked_.Count(); }
    /// Clicks the button as the player would (nothing when hidden or not interactable).
    void Press();
    /// True while a touch that went down on the button is held.
    bool held() const { return held_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnHidden() override;

private:
    void ShowPressed();
    void ShowReleased();

    Event<> clicked_;
    bool held_ = false;
    // What the pressed look changed, to undo it only where nothing else changed it meanwhile.
    Ref<Graphic> tinted_;
    Color restColor_;
    Color pressedColor_;
    Vec3 restScale_{1.f};
    Vec3 pressedScaleApplied_{1.f};
};

}  // namespace sq
