#include "core/CanvasScale.h"

#include "platform/core/FieldJson.h"
#include "platform/core/Screen.h"
#include "platform/ui/WidgetRect.h"

namespace sq {

void CanvasScale::Describe(TypeBuilder<CanvasScale>& t) {
    t.Field("zoneScreen", &CanvasScale::zoneScreen)
        .Field("ratio", &CanvasScale::ratio)
        .Validate([](const CanvasScale& c) -> std::optional<std::string> {
            // The ratio is used as a divisor, directly and through design, so zero is refused at
            // load.
            if (c.ratio.x <= 0.f || c.ratio.y <= 0.f) {
                return "a ratio with both components above 0: the design width : height, e.g. [4, 5]";
            }
            return std::nullopt;
        });
}

void CanvasScale::OnFirstFrame() { Fit(); }

void CanvasScale::OnUpdate() {
    if (fittedRevision_ != Screen::revision()) Fit();
}

void CanvasScale::Fit() {
    fittedRevision_ = Screen::revision();
    const float design = ratio.x / ratio.y;
    const float screen = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    WidgetRect& zone = *zoneScreen;
    if (screen < design) {
        // Narrower than the design: full width, a centred horizontal band.
        const float band = screen / design;
        zone.anchorMin = Vec2(0.f, (1.f - band) * 0.5f);
        zone.anchorMax = Vec2(1.f, (1.f + band) * 0.5f);
    } else {
        // As wide or wider: full height, a centred vertical band.
        const float band = design / screen;
        zone.anchorMin = Vec2((1.f - band) * 0.5f, 0.f);
        zone.anchorMax = Vec2((1.f + band) * 0.5f, 1.f);
    }
    zone.offsetMin = Vec2(0.f);
    zone.offsetMax = Vec2(0.f);
}

}  // namespace sq
