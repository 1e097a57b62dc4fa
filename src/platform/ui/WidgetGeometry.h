#pragma once
#include <array>

#include <glm/mat2x2.hpp>

#include "platform/math/Math.h"

namespace sq {

class SceneObject;
class WidgetRect;

/// A 2D affine map in canvas units: p -> linear * p + offset.
struct Affine2 {
    glm::mat2 linear{1.f};
    Vec2 offset{0.f};

    /// The image of a point.
    Vec2 Apply(Vec2 p) const { return linear * p + offset; }
    /// This map after `inner` (inner applies first).
    Affine2 operator*(const Affine2& inner) const {
        return Affine2{linear * inner.linear, linear * inner.offset + offset};
    }
};

/// Where widgets really are once their objects' local rotation and scale apply: a widget turns
/// and scales about its pivot, and carries its children with it. Rotation is seen along the
/// screen's normal, so a turn about z spins the widget and a half turn about y mirrors it.
class WidgetGeometry {
public:
    /// The widget's own turn and scale about its pivot, in canvas units.
    static Affine2 LocalAffine(const WidgetRect& rect);
    /// The turns and scales of the widget and of every widget above it, up to its canvas.
    static Affine2 CanvasAffine(const SceneObject& object);
    /// The widget's corners in screen pixels: bottom-left, top-left, top-right, bottom-right of
    /// its rectangle before turning.
    static std::array<Vec2, 4> ScreenCorners(const WidgetRect& rect);
    /// True when a screen point lies on the widget as drawn (edges included); false when it is
    /// scaled to nothing.
    static bool ContainsScreenPoint(const WidgetRect& rect, Vec2 screenPoint);
};

}  // namespace sq
