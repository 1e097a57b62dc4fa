#include "platform/render/RendererVisibility.h"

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

// Whether a shown component on the renderer's object has a became-visible or -invisible step.
bool HasListener(const MeshRenderer& r) {
    for (const auto& c : r.gameObject().components()) {
        if (c->isShown() && c->type().listensToVisibility) return true;
    }
    return false;
}

}  // namespace

void RendererVisibility::OnRender(Scene& scene) {
    ++frame_;
    views_.clear();
    renderers_.clear();
    // The registry lists exactly the shown renderers and cameras: no walk over the scene.
    if (const RenderRegistry* registry = scene.GetSystem<RenderRegistry>()) {
        for (Camera* cam : registry->cameras()) {
            const Rect px = cam->pixelRect();
            // A camera with an empty viewport draws nothing, so it sees nothing.
            if (px.width > 0.f && px.height > 0.f) views_.push_back({cam->FrustumPlanes(), cam->cullingMask});
        }
        renderers_.assign(registry->renderers().begin(), registry->renderers().end());
    }
    for (MeshRenderer* r : renderers_) {
        r->visFrame_ = frame_;
        bool seen = false;
        // A renderer without a mesh draws nothing, so no camera can see it; one whose object has
        // no component that listens goes untested (most are parts of models).
        if (r->mesh && HasListener(*r)) {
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

    // Seen renderers that stopped being shown since the last test lose their sight too; the
    // destroyed ones are simply dropped.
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
