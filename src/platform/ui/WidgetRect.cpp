#include "platform/ui/WidgetRect.h"

#include "platform/core/FieldJson.h"
#include "platform/ui/Canvas.h"

namespace sq {

void WidgetRect::Describe(TypeBuilder<WidgetRect>& t) {
    t.Field("anchorMin", &WidgetRect::anchorMin)
        .Field("anchorMax", &WidgetRect::anchorMax)
        .Field("offsetMin", &WidgetRect::offsetMin)
        .Field("offsetMax", &WidgetRect::offsetMax)
        .Field("pivot", &WidgetRect::pivot);
}

WidgetRect* WidgetRect::parentRect() const {
    SceneObject* p = gameObject().parent();
    return p ? p->GetComponent<WidgetRect>() : nullptr;
}

Canvas* WidgetRect::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

// Only the direct parent is asked: under a parent without a WidgetRect, anchors span the whole
// canvas.
Rect WidgetRect::parentCanvasRect() const {
    if (gameObject().GetComponent<Canvas>()) return Rect{0.f, 0.f, 0.f, 0.f};  // the canvas is the root
    if (WidgetRect* p = parentRect()) return p->canvasRect();
    if (Canvas* c = canvas()) {
        const Vec2 s = c->size();
        return Rect{0.f, 0.f, s.x, s.y};
    }
    return Rect{0.f, 0.f, 0.f, 0.f};
}

Vec2 WidgetRect::size() const {
    if (Canvas* c = gameObject().GetComponent<Canvas>()) return c->size();
    const Rect pr = parentCanvasRect();
    return Vec2(pr.width * (anchorMax.x - anchorMin.x), pr.height * (anchorMax.y - anchorMin.y)) + sizeDelta();
}

Rect WidgetRect::rect() const {
    const Vec2 s = size();
    return Rect{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 WidgetRect::anchoredPosition() const { return offsetMin + sizeDelta() * pivot; }

// The size is read before either offset changes. With size 40, pivot 0.5 and p 10, the offsets
// become -10 and 30.
void WidgetRect::SetAnchoredPosition(Vec2 p) {
    const Vec2 s = sizeDelta();
    offsetMin = p - s * pivot;
    offsetMax = p + s * (Vec2(1.f) - pivot);
}

void WidgetRect::SetSizeDelta(Vec2 size) {
    const Vec2 p = anchoredPosition();
    offsetMin = p - size * pivot;
    offsetMax = p + size * (Vec2(1.f) - pivot);
}

// Axis 0 is width, any other value takes the height span. With a parent 200 wide and anchors 0 to
// 0.5 the span is 100, so a wanted 80 stores -20.
void WidgetRect::SetSizeWithCurrentAnchors(int axis, float wanted) {
    const Rect pr = parentCanvasRect();
    Vec2 d = sizeDelta();
    const float span = axis == 0 ? pr.width * (anchorMax.x - anchorMin.x) : pr.height * (anchorMax.y - anchorMin.y);
    d[axis] = wanted - span;
    SetSizeDelta(d);
}

Rect WidgetRect::canvasRect() const {
    if (Canvas* c = gameObject().GetComponent<Canvas>()) {
        const Vec2 s = c->size();
        return Rect{0.f, 0.f, s.x, s.y};
    }
    const Rect pr = parentCanvasRect();
    const Vec2 aMin(pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y);
    const Vec2 aMax(pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y);
    const Vec2 lo = aMin + offsetMin;
    const Vec2 hi = aMax + offsetMax;
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect WidgetRect::screenRect() const {
    const Rect r = canvasRect();
    const Canvas* c = canvas();
    const float k = c ? c->scaleFactor() : 1.f;
    return Rect{r.x * k, r.y * k, r.width * k, r.height * k};
}

Vec3 WidgetRect::position() const {
    const Rect r = screenRect();
    return Vec3(r.x + r.width * pivot.x, r.y + r.height * pivot.y, 0.f);
}

// Moving both offsets equally keeps the size. The pixel distance is divided by the canvas scale,
// so 30 pixels at scale 2 move 15 units; z is ignored.
void WidgetRect::SetPosition(Vec3 world) {
    const Vec3 now = position();
    const Canvas* c = canvas();
    const float k = c ? c->scaleFactor() : 1.f;
    const Vec2 moveUnits = Vec2(world.x - now.x, world.y - now.y) / (k > 0.f ? k : 1.f);
    offsetMin += moveUnits;
    offsetMax += moveUnits;
}

}  // namespace sq
