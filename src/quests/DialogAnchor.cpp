#include "quests/DialogAnchor.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/WidgetRect.h"

namespace sq {

void DialogAnchor::Describe(TypeBuilder<DialogAnchor>& t) {
    t.Field("target", &DialogAnchor::target)
        .Field("viewCamera", &DialogAnchor::viewCamera)
        .Field("maxDistance", &DialogAnchor::maxDistance)
        .Field("referenceDistance", &DialogAnchor::referenceDistance)
        .Field("minScale", &DialogAnchor::minScale)
        .Field("maxScale", &DialogAnchor::maxScale)
        .Order(kPhaseOrder)
        .Validate([](const DialogAnchor& a) -> std::optional<std::string> {
            if (!a.gameObject().GetComponent<WidgetRect>()) return "a WidgetRect on the anchor's own object";
            if (a.target.missing()) return "target set to the point the widget floats over";
            // Written as a negated comparison so that NaN fails too.
            if (!(a.referenceDistance > 0.f)) return "referenceDistance above 0";
            // std::clamp in OnLateUpdate is undefined when the lower bound exceeds the upper.
            if (!(a.minScale >= 0.f && a.minScale <= a.maxScale)) return "0 <= minScale <= maxScale";
            return std::nullopt;
        });
}

void DialogAnchor::OnLateUpdate() {
    Transform& self = transform();
    SceneObject* point = target.get();
    Camera* camera = viewCamera.get() ? viewCamera.get() : Camera::main();
    WidgetRect* rect = gameObject().GetComponent<WidgetRect>();
    if (!point || !camera || !rect) {
        self.SetLocalScale(Vec3(0.f));
        return;
    }
    const Vec3 screen = camera->WorldToScreenPoint(point->transform().position());
    // Behind the camera (or in its near plane) the projection mirrors: draw nothing.
    if (screen.z <= camera->nearClipPlane || screen.z > maxDistance) {
        self.SetLocalScale(Vec3(0.f));
        return;
    }
    // On a screen of another shape the 3D view is narrowed to the design (bars beside or above
    // it): a speaker beyond the view's edge would float over the bars, so it shows nothing.
    const Rect view = camera->rect;
    const bool narrowed = view.x > 0.f || view.y > 0.f || view.width < 1.f || view.height < 1.f;
    if (narrowed) {
        const Vec3 v = camera->WorldToViewportPoint(point->transform().position());
        if (v.x < 0.f || v.x > 1.f || v.y < 0.f || v.y > 1.f) {
            self.SetLocalScale(Vec3(0.f));
            return;
        }
    }
    rect->SetPosition(Vec3(screen.x, screen.y, 0.f));
    const float scale = std::clamp(referenceDistance / screen.z, minScale, maxScale);
    self.SetLocalScale(Vec3(scale, scale, 1.f));
}

}  // namespace sq
