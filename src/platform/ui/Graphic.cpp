#include "platform/ui/Graphic.h"

#include "platform/ui/WidgetGeometry.h"
#include "platform/ui/WidgetRect.h"

namespace sq {

bool Graphic::HitTest(Vec2 screenPoint) const {
    if (!isShown() || !raycastTarget) return false;
    const WidgetRect* r = gameObject().GetComponent<WidgetRect>();
    if (!r) return false;
    // Where it is drawn: turned and scaled about its pivot with its parents.
    return WidgetGeometry::ContainsScreenPoint(*r, screenPoint);
}

}  // namespace sq
