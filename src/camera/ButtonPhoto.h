#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class Image;

/// Makes the shutter button pulse red (and its border swell) while the locked targets satisfy the
/// active quest; back to white and scale 1 otherwise, and whenever the button is hidden.
class ButtonPhoto : public Component {
public:
    static constexpr const char* kTypeName = "ButtonPhoto";
    static void Describe(TypeBuilder<ButtonPhoto>& t);

    /// Hub event after each lock change: whether the quest's targets are locked.
    void TargetDone(bool isTarget);
    /// Whether the pulse is on.
    bool targetTrue() const { return _targetTrue; }

    void OnFirstFrame() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    /// Colour and border back to rest over `_duration`.
    void ReturnToRest();

    Ref<Image> _imageButton;
    Ref<SceneObject> _imageBorder;
    float _duration = 0.3f;
    bool _targetTrue = false;
};

}  // namespace sq
