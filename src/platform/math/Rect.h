#pragma once

#include "platform/math/MathPrint.h"
#include "platform/math/MathTypes.h"

namespace sq {

// An axis-aligned 2D rectangle: corner (x, y) and a size. A negative size spans the other way;
// the min/max accessors always return the ordered edges.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // The empty rectangle at the origin.
    constexpr Rect() = default;
    // A rectangle from its corner and size.
    constexpr Rect(float left, float bottom, float w, float h)
        : x(left), y(bottom), width(w), height(h) {}
    // A rectangle from its corner and size.
    constexpr Rect(Vec2 position, Vec2 sz)
        : x(position.x), y(position.y), width(sz.x), height(sz.y) {}

    // The rectangle spanning the two corners, given in either order.
    static Rect MinMax(float xMin, float yMin, float xMax, float yMax);
    // The rectangle spanning the two corners, given in either order.
    static Rect MinMax(Vec2 min, Vec2 max);

    // Left edge.
    float xMin() const;
    // Bottom edge.
    float yMin() const;
    // Right edge.
    float xMax() const;
    // Top edge.
    float yMax() const;
    // (xMin, yMin).
    Vec2 min() const { return {xMin(), yMin()}; }
    // (xMax, yMax).
    Vec2 max() const { return {xMax(), yMax()}; }
    // The centre point.
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // (width, height).
    Vec2 size() const { return {width, height}; }

    // True when min <= p < max on both axes (half-open, so tiled rectangles never share a point).
    bool Contains(Vec2 p) const;
    // True when the interiors overlap (touching edges do not count).
    bool Overlaps(const Rect& other) const;

    // Exact field-wise equality.
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace sq
