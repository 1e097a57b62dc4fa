#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

class WidgetRect;

/// Reshapes a UI zone on its first frame to the design aspect ratio: centred, as large as the
/// screen allows; and again whenever the screen changes shape while it is enabled (a resized
/// window, a turned phone).
class CanvasScale : public Component {
public:
    static constexpr const char* kTypeName = "CanvasScale";
    static void Describe(TypeBuilder<CanvasScale>& t);

    /// The zone that is fitted; its parent spans the screen.
    Ref<WidgetRect> zoneScreen;
    /// Design aspect ratio, width : height.
    Vec2 ratio{4.f, 5.f};

    /// Sets the zone's anchors to a centred band of the design ratio and its offsets to zero.
    void OnFirstFrame() override;
    /// Fits again when the screen's size has changed since the last fitting.
    void OnUpdate() override;

private:
    void Fit();
    unsigned fittedRevision_ = 0;
};

}  // namespace sq
