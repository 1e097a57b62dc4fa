#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"

namespace sq {

/// On a camera's object: narrows the camera's viewport on its first frame to the design aspect
/// ratio (black bars above and below, or left and right), again whenever the screen changes shape
/// while it is enabled, and has the whole screen cleared to black before the camera draws, so the
/// bars stay black.
class FixCameraAspectRadio : public Component, public CameraListener {
public:
    static constexpr const char* kTypeName = "FixCameraAspectRadio";
    static void Describe(TypeBuilder<FixCameraAspectRadio>& t);

    /// Colour of the bars outside the viewport.
    static constexpr Color kBarColor{0.f, 0.f, 0.f, 1.f};

    /// Design aspect ratio, width : height; the scene must set it.
    Vec2 aspect{0.f, 0.f};

    /// Takes the camera of its object and sets its viewport rectangle.
    void OnFirstFrame() override;
    /// Fits again when the screen's size has changed since the last fitting.
    void OnUpdate() override;
    /// Asks the camera to clear its whole target to black before drawing.
    void OnCameraPreCull() override;

    /// The camera on the same object (set on the first frame).
    Camera* camera() const { return _camera.get(); }

private:
    void Fit();

    Ref<Camera> _camera;
    unsigned fittedRevision_ = 0;
};

}  // namespace sq
