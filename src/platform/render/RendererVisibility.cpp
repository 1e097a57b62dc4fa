#include "platform/render/RendererVisibility.h"

#include <cmath>

#include "platform/core/Guard.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshAsset.h"
#include "platform/render/MeshRenderer.h"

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

}  // namespace

RendererVisibility::Kind RendererVisibility::KindOf(const Component& c) {
    const ComponentType* type = &c.type();
    // Types are long-lived registry entries: their addresses' low bits below the alignment are 0.
    auto& slot = kindSlots_[(reinterpret_cast<uintptr_t>(type) >> 4) % kKindSlots];
    if (slot.first == type) return slot.second;
    auto it = kinds_.find(type);
    Kind kind;
    if (it != kinds_.end()) {
        kind = it->second;
    } else {
        kind = dynamic_cast<const MeshRenderer*>(&c) ? Kind::Renderer
               : dynamic_cast<const Camera*>(&c)     ? Kind::Camera
                                                     : Kind::Other;
        kinds_.emplace(type, kind);
    }
    slot = {type, kind};
    return kind;
}

void RendererVisibility::OnRender(Scene& scene) {
    ++frame_;
    views_.clear();
    renderers_.clear();
    // One walk over the scene for both lists; a type's kind is found once, not cast per component.
    for (SceneObject* o : scene.AllObjects(false)) {
        for (const auto& c : o->components()) {
            if (!c->isShown()) continue;
            switch (KindOf(*c)) {
                case Kind::Renderer:
                    renderers_.push_back(static_cast<MeshRenderer*>(c.get()));
                    break;
                case Kind::Camera: {
                    const Camera& cam = static_cast<const Camera&>(*c);
                    const Rect px = cam.pixelRect();
                    // A camera with an empty viewport draws nothing, so it sees nothing.
                    if (px.width > 0.f && px.height > 0.f) views_.push_back({cam.FrustumPlanes(), cam.cullingMask});
                    break;
                }
                case Kind::Other:
                    break;
            }
        }
    }

    for (MeshRenderer* r : renderers_) {
        Entry& e = entries_[r];
        if (e.renderer.get() != r) e = Entry{Ref<MeshRenderer>(r), false, 0};  // new, or a reused address
        e.frame = frame_;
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
        if (seen == e.seen) continue;
        e.seen = seen;
        Notify(*r, seen);
    }

    // Renderers that stopped being shown (or were destroyed) since the last test.
    lost_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.frame == frame_) {
            ++it;
            continue;
        }
        MeshRenderer* r = it->second.renderer.get();
        if (it->second.seen && r) lost_.push_back(r);
        it = entries_.erase(it);
    }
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

bool RendererVisibility::IsSeen(const MeshRenderer& renderer) const {
    auto it = entries_.find(&renderer);
    return it != entries_.end() && it->second.renderer.get() == &renderer && it->second.seen;
}

size_t RendererVisibility::seenCount() const {
    size_t n = 0;
    for (const auto& [r, e] : entries_) n += e.seen ? 1 : 0;
    return n;
}

}  // namespace sq
