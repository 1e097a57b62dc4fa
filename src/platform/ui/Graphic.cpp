#include "platform/ui/Graphic.h"

#include "platform/ui/WidgetRect.h"

namespace sq {

bool Graphic::HitTest(Vec2 screenPoint) const {
    if (!isShown() || !raycastTarget) return false;
    const WidgetRect* r = gameObject().GetComponent<WidgetRect>();
    if (!r) return false;
    const Rect s = r->screenRect();
    return screenPoint.x >= s.x && screenPoint.x <= s.x + s.width && screenPoint.y >= s.y &&
           screenPoint.y <= s.y + s.height;
}

}  // namespace sq
