#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class Camera;

/// Keeps a widget of a screen-overlay canvas over a point of the world (a character's dialog
/// rig over its head): placed at the point's screen position after all updates, smaller with
/// distance, and scaled to nothing while the point is behind the camera or too far away. It
/// never hides an object, so the rig's own shown and hidden steps are left to the game.
class DialogAnchor : public Component {
public:
    static constexpr const char* kTypeName = "DialogAnchor";
    static void Describe(TypeBuilder<DialogAnchor>& t);

    /// After the camera rigs have moved the camera this frame.
    static constexpr int kPhaseOrder = 500;

    /// The world point followed.
    Ref<SceneObject> target;
    /// The camera whose screen it is placed on (the main camera when unset).
    Ref<Camera> viewCamera;
    /// Beyond this distance from the camera it is not drawn, scene units.
    float maxDistance = 30.f;
    /// At this distance it has its authored size, scene units.
    float referenceDistance = 6.f;
    /// Its scale stays within these bounds, however near or far.
    float minScale = 0.55f;
    float maxScale = 1.f;

    void OnLateUpdate() override;
};

}  // namespace sq
