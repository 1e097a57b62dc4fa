#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class CanvasScale;
class FixCameraAspectRadio;

/// Applies the application's start-up settings and switches every screen-fitting component off
/// or on (for buttons bound in the scene).
class GameManager : public Component {
public:
    static constexpr const char* kTypeName = "GameManager";
    static void Describe(TypeBuilder<GameManager>& t);

    /// Phones refresh at 60 Hz; a steady 60 frames per second matches them without tearing.
    static constexpr int kTargetFrameRate = 60;

    /// Every UI-fitting component of the scene (listed by the scene's author).
    std::vector<Ref<CanvasScale>> canvasScale;
    /// Every camera-fitting component of the scene (listed by the scene's author).
    std::vector<Ref<FixCameraAspectRadio>> fixCameraAspectRadio;

    /// Target frame rate 60, one touch at a time.
    void OnCreate() override;
    /// Disables every listed UI-fitting, then every camera-fitting component.
    void TurnOffCanvasScale();
    /// Enables them again, in the same order.
    void TurnOnCanvasScale();

private:
    void SwitchFitting(bool enabled);
};

}  // namespace sq
