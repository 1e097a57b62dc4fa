#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

class Camera;
class WidgetRect;

/// On a speech bubble that floats over its speaker (a dialog rig placed by a DialogAnchor): after
/// the anchor has placed the rig, moves the bubble so that it lies whole inside the screen's safe
/// area and clear of the player character, and turns its tail to point at the speaker from the
/// side of the bubble that faces it. With room to spare the bubble stays where it was authored,
/// right above the speaker; a speaker too near the top of the screen has it below instead.
class DialogBubbleFit : public Component {
public:
    static constexpr const char* kTypeName = "DialogBubbleFit";
    static void Describe(TypeBuilder<DialogBubbleFit>& t);

    /// Right after the dialog anchors.
    static constexpr int kPhaseOrder = 510;

    /// The bubble's tail (a square turned a quarter round, a child of the bubble).
    Ref<WidgetRect> _tail{"_tail"};
    /// The player character the bubble keeps clear of (none: no such rule).
    Ref<SceneObject> _player;
    /// The player's size seen from the camera: half its width and its height, metres.
    float playerRadius = 0.4f;
    float playerHeight = 1.75f;
    /// The camera the player is seen through (the main camera when unset).
    Ref<Camera> viewCamera;
    /// The safe area: insets from the screen's left, bottom, right and top edges, canvas units
    /// (room for rounded corners, a notch and the system bars).
    Vec4 safeInset{24.f, 24.f, 24.f, 96.f};
    /// Room kept between the bubble and the player, canvas units.
    float gap = 16.f;
    /// The tail stays this far from the bubble's corners (past its rounded edge), canvas units.
    float tailInset = 52.f;
    /// How far the tail's centre sits inside the bubble's edge, canvas units.
    float tailDepth = 4.f;

    /// The bubble's shift from its authored place this frame, canvas units of its parent.
    Vec2 shift() const { return shift_; }

    void OnFirstFrame() override;
    void OnLateUpdate() override;

private:
    void PlaceTail(Vec2 speaker, Vec2 bubbleMin, float pixelsPerUnit);

    bool authored_ = false;
    Vec2 offsetMin_{0.f}, offsetMax_{0.f};
    Vec2 tailSize_{0.f};
    Vec2 shift_{0.f};
};

}  // namespace sq
