#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sq {

/// Base of drawn widgets: a colour and whether the widget takes pointer events.
class Graphic : public Component {
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget = true;

    /// True when a screen point lies on this widget (its rectangle, shown, taking events).
    virtual bool HitTest(Vec2 screenPoint) const;

protected:
    template <class T>
    static void DescribeGraphic(TypeBuilder<T>& t) {
        t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace sq
