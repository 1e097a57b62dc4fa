#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/WidgetRect.h"

namespace sq {

void Canvas::OnShown() { scene().GetOrAddSystem<UiRegistry>().Add(*this); }
void Canvas::OnHidden() { scene().GetOrAddSystem<UiRegistry>().Remove(*this); }

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("expand", &Canvas::expand)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overlay", &Canvas::overlay)
        .Validate([](const Canvas& c) -> std::optional<std::string> {
            if (c.referenceResolution.x <= 0.f || c.referenceResolution.y <= 0.f) {
                return "a referenceResolution with both sides above 0";
            }
            return std::nullopt;
        });
}

float Canvas::scaleFactor() const {
    // Blend the width and height ratios in log space, so 0.5 sits between them multiplicatively.
    const float sw = static_cast<float>(Screen::width()) / referenceResolution.x;
    const float sh = static_cast<float>(Screen::height()) / referenceResolution.y;
    if (expand) return std::min(sw, sh);
    const float m = Clamp01(matchWidthOrHeight);
    return std::exp2(std::log2(sw) * (1.f - m) + std::log2(sh) * m);
}

Vec2 Canvas::size() const {
    const float k = scaleFactor();
    return Vec2(static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k);
}

WidgetRect* Canvas::rectTransform() const { return gameObject().GetComponent<WidgetRect>(); }

}  // namespace sq
