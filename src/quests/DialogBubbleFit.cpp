#include "quests/DialogBubbleFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/WidgetGeometry.h"
#include "platform/ui/WidgetRect.h"

namespace sq {
namespace {

// The tail leans at most this far from straight out of its edge (degrees): further, the card
// would cover its tip.
constexpr float kMaxTailLean = 40.f;
// A square turned by this much has a corner pointing straight down its edge's normal.
constexpr float kTailCornerTurn = 45.f;
// Drawn narrower than this (pixels) the bubble is scaled to nothing: nothing to fit.
constexpr float kTiny = 0.5f;

struct Box {
    Vec2 min, max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Box Moved(Vec2 d) const { return Box{min + d, max + d}; }
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// The shift along one axis that brings [lo, hi] inside [from, to] (centred when it cannot fit).
float Fit(float lo, float hi, float from, float to) {
    if (hi - lo > to - from) return (from + to) * 0.5f - (lo + hi) * 0.5f;
    if (lo < from) return from - lo;
    if (hi > to) return to - hi;
    return 0.f;
}

}  // namespace

void DialogBubbleFit::Describe(TypeBuilder<DialogBubbleFit>& t) {
    t.Field("_tail", &DialogBubbleFit::_tail)
        .Field("_player", &DialogBubbleFit::_player)
        .Field("playerRadius", &DialogBubbleFit::playerRadius)
        .Field("playerHeight", &DialogBubbleFit::playerHeight)
        .Field("viewCamera", &DialogBubbleFit::viewCamera)
        .Field("safeInset", &DialogBubbleFit::safeInset)
        .Field("gap", &DialogBubbleFit::gap)
        .Field("tailInset", &DialogBubbleFit::tailInset)
        .Field("tailDepth", &DialogBubbleFit::tailDepth)
        .Order(kPhaseOrder)
        .Validate([](const DialogBubbleFit& f) -> std::optional<std::string> {
            if (!f.gameObject().GetComponent<WidgetRect>()) return "a WidgetRect on the bubble's own object";
            if (f._tail.missing()) return "_tail naming the bubble's tail (its WidgetRect)";
            return std::nullopt;
        });
}

void DialogBubbleFit::OnFirstFrame() {
    const WidgetRect* self = gameObject().GetComponent<WidgetRect>();
    WidgetRect* tail = _tail.get();
    if (!self || !tail) return;
    offsetMin_ = self->offsetMin;
    offsetMax_ = self->offsetMax;
    tailSize_ = tail->size();
    // From now on the tail is placed from the bubble's bottom-left corner, by its centre.
    tail->anchorMin = tail->anchorMax = Vec2(0.f);
    tail->pivot = Vec2(0.5f);
    authored_ = true;
}

void DialogBubbleFit::OnLateUpdate() {
    WidgetRect* self = gameObject().GetComponent<WidgetRect>();
    const WidgetRect* parent = self ? self->parentRect() : nullptr;
    const Canvas* canvas = self ? self->canvas() : nullptr;
    if (!authored_ || !parent || !canvas || !_tail.get()) return;

    // Where the bubble is drawn when left where it was authored (pixels).
    self->offsetMin = offsetMin_;
    self->offsetMax = offsetMax_;
    const std::array<Vec2, 4> corners = WidgetGeometry::ScreenCorners(*self);
    Box drawn{corners[0], corners[0]};
    for (const Vec2& c : corners) {
        drawn.min = glm::min(drawn.min, c);
        drawn.max = glm::max(drawn.max, c);
    }
    const float authoredWidth = offsetMax_.x - offsetMin_.x;
    if (drawn.width() < kTiny || authoredWidth <= 0.f) return;
    const float pixelsPerUnit = drawn.width() / authoredWidth;
    const float k = canvas->scaleFactor();

    // Inside the safe area: the screen, or the 3D view where it is narrowed to the design.
    Rect area{0.f, 0.f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (const Camera* cam = Camera::main()) area = cam->pixelRect();
    const Box safe{Vec2(area.x + safeInset.x * k, area.y + safeInset.y * k),
                   Vec2(area.x + area.width - safeInset.z * k, area.y + area.height - safeInset.w * k)};
    Vec2 d(Fit(drawn.min.x, drawn.max.x, safe.min.x, safe.max.x),
           Fit(drawn.min.y, drawn.max.y, safe.min.y, safe.max.y));
    // Pushed down over its own speaker (a speaker near the top): below the speaker instead, as
    // far under it as it was authored over it.
    const Vec3 speaker3 = parent->position();
    const Vec2 speaker(speaker3.x, speaker3.y);
    if (const Box at = drawn.Moved(d); speaker.x > at.min.x && speaker.x < at.max.x && speaker.y > at.min.y &&
                                       speaker.y < at.max.y) {
        d.y += speaker.y - offsetMin_.y * pixelsPerUnit - at.max.y;
    }

    // Clear of the player: the least move up, down or sideways that stays in the safe area.
    const Camera* camera = viewCamera.get() ? viewCamera.get() : Camera::main();
    if (const SceneObject* player = _player.get(); player && camera) {
        const Vec3 feet = player->transform().position();
        Box seen{Vec2(1e9f), Vec2(-1e9f)};
        bool inFront = true;
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner = feet + Vec3((i & 1) ? playerRadius : -playerRadius, (i & 2) ? playerHeight : 0.f,
                                            (i & 4) ? playerRadius : -playerRadius);
            const Vec3 s = camera->WorldToScreenPoint(corner);
            if (s.z <= camera->nearClipPlane) inFront = false;
            seen.min = glm::min(seen.min, Vec2(s.x, s.y));
            seen.max = glm::max(seen.max, Vec2(s.x, s.y));
        }
        const Box keepOut{seen.min - Vec2(gap * k), seen.max + Vec2(gap * k)};
        const Box at = drawn.Moved(d);
        if (inFront && at.Overlaps(keepOut)) {
            const Vec2 moves[] = {
                Vec2(0.f, keepOut.max.y - at.min.y),  // up
                Vec2(0.f, keepOut.min.y - at.max.y),  // down
                Vec2(keepOut.min.x - at.max.x, 0.f),  // left
                Vec2(keepOut.max.x - at.min.x, 0.f),  // right
            };
            const Vec2* best = nullptr;
            for (const Vec2& m : moves) {
                const Box there = at.Moved(m);
                const bool fits = there.min.x >= safe.min.x - kTiny && there.max.x <= safe.max.x + kTiny &&
                                  there.min.y >= safe.min.y - kTiny && there.max.y <= safe.max.y + kTiny;
                if (fits && (!best || Magnitude(m) < Magnitude(*best))) best = &m;
            }
            if (best) d += *best;
        }
    }

    // The move in the parent's units (the bubble itself is neither scaled nor turned).
    shift_ = d / pixelsPerUnit;
    self->offsetMin = offsetMin_ + shift_;
    self->offsetMax = offsetMax_ + shift_;
    PlaceTail(speaker, drawn.min + d, pixelsPerUnit);
}

void DialogBubbleFit::PlaceTail(Vec2 speaker, Vec2 bubbleMin, float pixelsPerUnit) {
    WidgetRect& tail = *_tail;
    const float w = offsetMax_.x - offsetMin_.x;
    const float h = offsetMax_.y - offsetMin_.y;
    // The speaker in the bubble's own units, from its bottom-left corner.
    const Vec2 p = (speaker - bubbleMin) / pixelsPerUnit;
    const float below = -p.y, above = p.y - h, left = -p.x, right = p.x - w;
    const float ix = std::min(tailInset, w * 0.5f), iy = std::min(tailInset, h * 0.5f);
    const float cx = std::clamp(p.x, ix, w - ix), cy = std::clamp(p.y, iy, h - iy);
    // The edge that faces the speaker most; the bottom one while the speaker is behind the card.
    Vec2 edge(cx, 0.f), normal(0.f, -1.f);
    const float most = std::max({below, above, left, right});
    if (most > 0.f && most != below) {
        if (most == above) {
            edge = Vec2(cx, h);
            normal = Vec2(0.f, 1.f);
        } else if (most == left) {
            edge = Vec2(0.f, cy);
            normal = Vec2(-1.f, 0.f);
        } else {
            edge = Vec2(w, cy);
            normal = Vec2(1.f, 0.f);
        }
    }
    const Vec2 centre = edge - normal * tailDepth;
    tail.offsetMin = centre - tailSize_ * 0.5f;
    tail.offsetMax = centre + tailSize_ * 0.5f;
    // Point a corner at the speaker, leaning no further than the card allows.
    const float out = glm::degrees(std::atan2(normal.y, normal.x));
    float lean = 0.f;
    if (most > 0.f) {
        const Vec2 to = p - edge;
        lean = glm::degrees(std::atan2(to.y, to.x)) - out;
        while (lean > 180.f) lean -= 360.f;
        while (lean < -180.f) lean += 360.f;
        lean = std::clamp(lean, -kMaxTailLean, kMaxTailLean);
    }
    tail.transform().SetLocalEulerAngles(Vec3(0.f, 0.f, out + lean + kTailCornerTurn));
}

}  // namespace sq
