#include "core/FixCameraAspectRadio.h"

#include "platform/core/FieldJson.h"
#include "platform/core/Screen.h"

namespace sq {

void FixCameraAspectRadio::Describe(TypeBuilder<FixCameraAspectRadio>& t) {
    t.Field("aspect", &FixCameraAspectRadio::aspect)
        .Field("_camera", &FixCameraAspectRadio::_camera)
        .Validate([](const FixCameraAspectRadio& c) -> std::optional<std::string> {
            if (c.aspect.x <= 0.f || c.aspect.y <= 0.f) {
                return "an aspect with both components above 0: the design width : height, e.g. [3, 4]";
            }
            return std::nullopt;
        });
}

void FixCameraAspectRadio::OnFirstFrame() {
    _camera = GetComponent<Camera>();
    Fit();
}

void FixCameraAspectRadio::OnUpdate() {
    if (fittedRevision_ != Screen::revision() && _camera.get()) Fit();
}

void FixCameraAspectRadio::Fit() {
    fittedRevision_ = Screen::revision();
    const float screen = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    const float k = screen / (aspect.x / aspect.y);
    Rect viewport{0.f, 0.f, 1.f, 1.f};
    if (k < 1.f) {
        // Taller than the design: bars at top and bottom.
        viewport.height = k;
        viewport.y = (1.f - k) * 0.5f;
    } else {
        // Wider (or equal): bars left and right.
        viewport.width = 1.f / k;
        viewport.x = (1.f - 1.f / k) * 0.5f;
    }
    _camera->rect = viewport;
}

void FixCameraAspectRadio::OnCameraPreCull() {
    // Before the first frame there is no camera taken yet, and nothing fitted to clear around.
    if (Camera* cam = _camera.get()) cam->ClearWholeTarget(kBarColor);
}

}  // namespace sq
