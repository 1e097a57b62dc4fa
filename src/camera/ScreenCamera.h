#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

/// The photo screen overlay: switches between the live view and the captured still.
class ScreenCamera : public Component {
public:
    static constexpr const char* kTypeName = "ScreenCamera";
    static void Describe(TypeBuilder<ScreenCamera>& t);

    /// The still picture (holds the widget that shows the captured sprite).
    Ref<SceneObject> _imagePhoto{"_imagePhoto"};
    /// The live view (the widget that shows the render texture).
    Ref<SceneObject> _rawImagePhoto{"_rawImagePhoto"};

    /// Hides the overlay (its own object) at the shutter.
    void StartPhoto();
    /// Shows the overlay with the still instead of the live view.
    void EndPhoto();
    /// Back to the live view.
    void NextPhoto();
};

}  // namespace sq
