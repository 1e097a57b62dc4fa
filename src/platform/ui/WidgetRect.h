#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sq {

class Canvas;

/// The rectangle of a UI widget, laid out inside its parent widget's rectangle (or the canvas):
/// anchors are fractions of the parent rectangle, offsets move the corners from the anchors,
/// the pivot (fractions of its own size) is the point the anchored position places. Units are the
/// canvas's own; the widget's rotation and scale are its object's local rotation and scale.
class WidgetRect : public Component {
public:
    static constexpr const char* kTypeName = "WidgetRect";
    static void Describe(TypeBuilder<WidgetRect>& t);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offsetMin{-50.f, -50.f};
    Vec2 offsetMax{50.f, 50.f};
    Vec2 pivot{0.5f, 0.5f};

    /// offsetMax − offsetMin: the size beyond the anchors' span.
    Vec2 sizeDelta() const { return offsetMax - offsetMin; }
    void SetSizeDelta(Vec2 size);
    /// Position of the pivot relative to the anchors' reference point.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    /// The rectangle in its own space: (−pivot × size, size).
    Rect rect() const;
    /// Width and height in canvas units.
    Vec2 size() const;
    /// Width or height set directly (keeps the pivot in place).
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The parent widget's rectangle in canvas units from the canvas's bottom-left (or the canvas).
    Rect parentCanvasRect() const;
    /// This rectangle in canvas units from the canvas's bottom-left (rotation and scale ignored).
    Rect canvasRect() const;
    /// This rectangle in screen pixels.
    Rect screenRect() const;
    /// World position of the pivot: screen pixels for an overlay canvas.
    Vec3 position() const;
    /// Moves the pivot to a world position (screen pixels on an overlay canvas).
    void SetPosition(Vec3 world);
    /// The canvas above it (nearest ancestor with a Canvas), or null.
    Canvas* canvas() const;
    /// The parent object's widget rectangle, or null.
    WidgetRect* parentRect() const;
};

}  // namespace sq
