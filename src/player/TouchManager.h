#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerEvents.h"

namespace sq {

/// A pointer event subscriber of the touch area.
using PointerCallback = Callback<const PointerEventData&>;

/// On the touch area: passes the UI's pointer down, drag and up events on to its subscribers,
/// in subscription order.
class TouchManager : public Component, public PointerHandler {
public:
    static constexpr const char* kTypeName = "TouchManager";

    /// Subscribers of pointer down (Add / Remove; removing takes the last equal subscription).
    Event<const PointerEventData&> eventPointerDown;
    /// Subscribers of pointer drag.
    Event<const PointerEventData&> eventPointerDrag;
    /// Subscribers of pointer up.
    Event<const PointerEventData&> eventPointerUp;

    /// Calls every subscriber of pointer down with the event.
    void OnPointerDown(const PointerEventData& eventData) override;
    /// Calls every subscriber of pointer drag with the event.
    void OnPointerDrag(const PointerEventData& eventData) override;
    /// Calls every subscriber of pointer up with the event.
    void OnPointerUp(const PointerEventData& eventData) override;
};

}  // namespace sq
