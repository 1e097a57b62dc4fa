#include "platform/ui/WidgetGeometry.h"

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/WidgetRect.h"

namespace sq {

Affine2 WidgetGeometry::LocalAffine(const WidgetRect& rect) {
    const Transform& t = rect.gameObject().transform();
    const Quat q = t.localRotation();
    const Vec3 s = t.localScale();
    const bool identity = q == Quat(1.f, 0.f, 0.f, 0.f) && s.x == 1.f && s.y == 1.f;
    if (identity) return Affine2{};
    const glm::mat3 r = glm::mat3_cast(q);
    // The images of the widget's x and y axes, seen along the screen's normal.
    const glm::mat2 linear(Vec2(r[0][0], r[0][1]) * s.x, Vec2(r[1][0], r[1][1]) * s.y);
    const Rect box = rect.canvasRect();
    const Vec2 pivot(box.x + box.width * rect.pivot.x, box.y + box.height * rect.pivot.y);
    return Affine2{linear, pivot - linear * pivot};
}

Affine2 WidgetGeometry::CanvasAffine(const SceneObject& object) {
    std::vector<const WidgetRect*> chain;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) break;  // the canvas itself never turns its widgets
        if (const WidgetRect* r = o->GetComponent<WidgetRect>()) chain.push_back(r);
    }
    Affine2 a;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) a = a * LocalAffine(**it);
    return a;
}

std::array<Vec2, 4> WidgetGeometry::ScreenCorners(const WidgetRect& rect) {
    const Affine2 a = CanvasAffine(rect.gameObject());
    const Canvas* canvas = rect.canvas();
    const float k = canvas ? canvas->scaleFactor() : 1.f;
    const Rect b = rect.canvasRect();
    const std::array<Vec2, 4> local = {Vec2(b.x, b.y), Vec2(b.x, b.y + b.height),
                                       Vec2(b.x + b.width, b.y + b.height), Vec2(b.x + b.width, b.y)};
    std::array<Vec2, 4> out;
    for (size_t i = 0; i < 4; ++i) out[i] = a.Apply(local[i]) * k;
    return out;
}

bool WidgetGeometry::ContainsScreenPoint(const WidgetRect& rect, Vec2 p) {
    const std::array<Vec2, 4> c = ScreenCorners(rect);
    auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
    // Twice the signed area: zero when the widget is scaled flat; its sign tells the winding.
    const float area = cross(c[2] - c[0], c[3] - c[1]);
    if (std::abs(area) < 1e-6f) return false;
    const float sign = area > 0.f ? 1.f : -1.f;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 edge = c[(i + 1) % 4] - c[i];
        // Inside lies on the same side of every edge as the winding.
        if (cross(edge, p - c[i]) * sign < 0.f) return false;
    }
    return true;
}

}  // namespace sq
