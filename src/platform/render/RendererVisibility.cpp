#include "platform/render/RendererVisibility.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Guard.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshAsset.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"

namespace sq {

namespace {

// The world box around a local box under an affine matrix: the centre moved, the half sizes
// spread over the axes by the matrix's absolute values (the same box as its 8 corners give).
Bounds WorldBox(const Bounds& local, const Mat4& m) {
    const Vec3 c = Vec3(m * Vec4(local.center, 1.f));
    const Vec3 e = local.extents;
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        out[i] = std::abs(m[0][i]) * e.x + std::abs(m[1][i]) * e.y + std::abs(m[2][i]) * e.z;
    }
    return Bounds{c, out};
}

template <class T>
void Erase(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

RendererVisibility::RendererVisibility(Scene& scene) {
    // Shown components sit only on objects active in the hierarchy (never in templates).
    for (const SceneObject* o : scene.AllObjects(false)) {
        for (const auto& c : o->components()) {
            if (c->isShown() && c->type().listensToVisibility) OnComponentShown(*c);
        }
    }
}

RendererVisibility::Listened* RendererVisibility::Find(const SceneObject& object) {
    const auto it = index_.find(&object);
    return it == index_.end() ? nullptr : &listened_[it->second];
}

void RendererVisibility::Drop(const SceneObject& object) {
    const auto it = index_.find(&object);
    if (it == index_.end()) return;
    const size_t i = it->second;
    index_.erase(it);
    if (i + 1 != listened_.size()) {
        listened_[i] = std::move(listened_.back());
        index_[listened_[i].object] = i;
    }
    listened_.pop_back();
}

void RendererVisibility::OnComponentShown(Component& c) {
    const SceneObject& o = c.gameObject();
    if (c.type().listensToVisibility) {
        Listened* l = Find(o);
        if (!l) {
            index_.emplace(&o, listened_.size());
            listened_.push_back(Listened{&o, {}, {}});
            l = &listened_.back();
            // The renderers already shown on the object start to be tested.
            for (const auto& other : o.components()) {
                auto* r = dynamic_cast<MeshRenderer*>(other.get());
                if (r && r != &c && r->isShown()) l->renderers.push_back(r);
            }
        }
        l->listeners.push_back(&c);
    }
    if (auto* r = dynamic_cast<MeshRenderer*>(&c)) {
        Listened* l = Find(o);
        if (l && std::find(l->renderers.begin(), l->renderers.end(), r) == l->renderers.end()) {
            l->renderers.push_back(r);
        }
    }
}

void RendererVisibility::OnComponentHidden(Component& c) {
    const SceneObject& o = c.gameObject();
    Listened* l = Find(o);
    if (!l) return;
    if (auto* r = dynamic_cast<MeshRenderer*>(&c)) Erase(l->renderers, r);
    if (c.type().listensToVisibility) {
        Erase(l->listeners, &c);
        if (l->listeners.empty()) Drop(o);
    }
}

void RendererVisibility::OnRender(Scene& scene) {
    ++frame_;
    views_.clear();
    renderers_.clear();
    // The registry lists exactly the shown cameras: no walk over the scene.
    if (const RenderRegistry* registry = scene.GetSystem<RenderRegistry>()) {
        for (Camera* cam : registry->cameras()) {
            const Rect px = cam->pixelRect();
            // A camera with an empty viewport draws nothing, so it sees nothing.
            if (px.width > 0.f && px.height > 0.f) views_.push_back({cam->FrustumPlanes(), cam->cullingMask});
        }
    }
    // Collected first: the calls below may show or hide components. Only renderers whose
    // object has a listener are tested (most renderers are parts of models, unheard); one
    // marked for destroy no longer listens.
    for (const Listened& l : listened_) {
        const bool listening = std::any_of(l.listeners.begin(), l.listeners.end(),
                                           [](const Component* c) { return c->isShown(); });
        if (listening) renderers_.insert(renderers_.end(), l.renderers.begin(), l.renderers.end());
    }
    for (MeshRenderer* r : renderers_) {
        r->visFrame_ = frame_;
        bool seen = false;
        // A renderer without a mesh draws nothing, so no camera can see it.
        if (r->mesh) {
            const uint32_t layerBit = 1u << (static_cast<uint32_t>(r->gameObject().layer()) & 31u);
            const Bounds bounds = WorldBox(r->mesh->bounds(), r->transform().localToWorld());
            for (const CameraView& v : views_) {
                if ((static_cast<uint32_t>(v.cullingMask) & layerBit) == 0) continue;
                if (TestPlanesAABB(v.planes, bounds)) {
                    seen = true;
                    break;
                }
            }
        }
        if (seen == r->visSeen_) continue;
        r->visSeen_ = seen;
        if (seen) seen_.emplace_back(r);
        Notify(*r, seen);
    }

    // Seen renderers that went untested (hidden, or nobody on their object listens any more)
    // lose their sight too; the destroyed ones are simply dropped.
    lost_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < seen_.size(); ++i) {
        MeshRenderer* r = seen_[i].get();
        if (!r || !r->visSeen_) continue;
        if (r->visFrame_ != frame_) {
            r->visSeen_ = false;
            lost_.push_back(r);
            continue;
        }
        if (kept != i) seen_[kept] = seen_[i];
        ++kept;
    }
    seen_.resize(kept);
    for (MeshRenderer* r : lost_) Notify(*r, false);
}

void RendererVisibility::Notify(MeshRenderer& renderer, bool visible) {
    // Collected first: a call may add or remove components of the object.
    std::vector<Component*> receivers;
    for (const auto& c : renderer.gameObject().components()) {
        if (c->isShown()) receivers.push_back(c.get());
    }
    for (Component* c : receivers) {
        if (!c->isShown()) continue;
        if (visible) {
            Guarded(c, "became visible", [c] { c->OnBecameVisible(); });
        } else {
            Guarded(c, "became invisible", [c] { c->OnBecameInvisible(); });
        }
    }
}

bool RendererVisibility::IsSeen(const MeshRenderer& renderer) const { return renderer.visSeen_; }

size_t RendererVisibility::seenCount() const {
    size_t n = 0;
    for (const Ref<MeshRenderer>& r : seen_) n += (r.get() && r.get()->visSeen_) ? 1 : 0;
    return n;
}

}  // namespace sq
