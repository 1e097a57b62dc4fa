#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"

namespace sq {
namespace {

enum What { kDown, kDrag, kUp, kClick };

// Nearest object from `o` upwards with a pointer handler (events bubble to the parent).
SceneObject* HandlerOf(SceneObject* o) {
    for (; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (dynamic_cast<PointerHandler*>(c.get())) return o;
        }
    }
    return nullptr;
}

bool FacesAway(const SceneObject& o) {
    // Front of a widget faces the viewer (−Z of the screen); turned past 90° it faces away.
    const Vec3 normal = sq::Rotate(o.transform().rotation(), Vec3(0.f, 0.f, -1.f));
    return normal.z > 0.f;
}

}  // namespace

void UiInput::Push(Kind kind, Vec2 screenPosition, int pointerId) {
    queue_.push_back(RawPointer{kind, screenPosition, pointerId});
}

SceneObject* UiInput::HitTest(Scene& scene, Vec2 p) {
    // Canvases in sorting order; inside one, later in the hierarchy draws on top.
    struct Hit {
        int order;
        size_t index;
        SceneObject* object;
    };
    std::vector<Hit> hits;
    size_t index = 0;
    for (SceneObject* o : scene.AllObjects(false)) {
        ++index;
        const Graphic* g = o->GetComponent<Graphic>();
        if (!g || !g->HitTest(p)) continue;
        const Canvas* canvas = o->GetComponentInParent<Canvas>();
        if (!canvas || !canvas->isShown()) continue;
        const GraphicRaycaster* ray = canvas->gameObject().GetComponent<GraphicRaycaster>();
        if (!ray || !ray->isShown()) continue;
        if (ray->ignoreReversedGraphics && FacesAway(*o)) continue;
        hits.push_back(Hit{canvas->sortingOrder, index, o});
    }
    if (hits.empty()) return nullptr;
    const auto top = std::max_element(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    return top->object;
}

void UiInput::Deliver(SceneObject* target, int what, const PointerEventData& e) {
    if (!target || target->markedForDestroy()) return;
    std::vector<Component*> comps;
    for (const auto& c : target->components()) comps.push_back(c.get());
    for (Component* c : comps) {
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!h || !c->isShown()) continue;
        Guarded(c, "pointer event", [&] {
            switch (what) {
                case kDown: h->OnPointerDown(e); break;
                case kDrag: h->OnPointerDrag(e); break;
                case kUp: h->OnPointerUp(e); break;
                case kClick: h->OnPointerClick(e); break;
            }
        });
    }
}

void UiInput::OnInput(Scene& scene) {
    std::vector<RawPointer> events;
    events.swap(queue_);
    for (const RawPointer& r : events) {
        PointerEventData e;
        e.position = r.position;
        e.pointerId = r.pointerId;
        switch (r.kind) {
            case Kind::Down: {
                // One touch at a time: a second finger is ignored until the first lifts, whatever
                // the multi-touch setting (the game switches multi-touch off anyway).
                if (down_) break;
                down_ = true;
                downId_ = r.pointerId;
                pressPos_ = last_ = r.position;
                SceneObject* hit = HitTest(scene, r.position);
                pressed_ = HandlerOf(hit);
                e.pressPosition = pressPos_;
                e.pressed = pressed_.get();
                Deliver(pressed_.get(), kDown, e);
                break;
            }
            case Kind::Move: {
                if (!down_ || r.pointerId != downId_) break;
                e.delta = r.position - last_;
                e.pressPosition = pressPos_;
                e.pressed = pressed_.get();
                last_ = r.position;
                Deliver(pressed_.get(), kDrag, e);
                break;
            }
            case Kind::Up: {
                if (!down_ || r.pointerId != downId_) break;
                down_ = false;
                e.delta = r.position - last_;
                e.pressPosition = pressPos_;
                SceneObject* target = pressed_.get();
                e.pressed = target;
                Deliver(target, kUp, e);
                // A click needs the up over the object that took the down.
                if (target && HandlerOf(HitTest(scene, r.position)) == target) Deliver(target, kClick, e);
                pressed_.Reset();
                break;
            }
        }
    }
}

}  // namespace sq
