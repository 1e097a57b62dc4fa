/*
 * Builds rectangles from corners in any order and tests them through their sorted edges, so
 * negative sizes work too.
 */
#include "platform/math/Rect.h"

#include <algorithm>

namespace sq {

Rect Rect::MinMax(float xMin, float yMin, float xMax, float yMax) {
    const float left = std::min(xMin, xMax);
    const float bottom = std::min(yMin, yMax);
    return {left, bottom, std::max(xMin, xMax) - left, std::max(yMin, yMax) - bottom};
}

Rect Rect::MinMax(Vec2 min, Vec2 max) {
    return MinMax(min.x, min.y, max.x, max.y);
}

// With x = 5 and width = -2, xMin is 3 and xMax is 5.
float Rect::xMin() const {
    return std::min(x, x + width);
}
float Rect::yMin() const {
    return std::min(y, y + height);
}
float Rect::xMax() const {
    return std::max(x, x + width);
}
float Rect::yMax() const {
    return std::max(y, y + height);
}

// Max edges are excluded, so a zero-width rect contains nothing.
bool Rect::Contains(Vec2 p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
}

// Strict comparisons: rects that merely touch do not overlap.
bool Rect::Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
           other.yMin() < yMax();
}

}  // namespace sq
