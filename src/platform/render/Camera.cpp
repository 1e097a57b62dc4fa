#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneOrder.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"

namespace sq {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Validate([](const Camera& c) -> std::optional<std::string> {
            if (c.nearClipPlane <= 0.f || c.farClipPlane <= c.nearClipPlane) {
                return "0 < nearClipPlane < farClipPlane";
            }
            // The projection uses the tangent of half this angle, which is 0 at 0 degrees and
            // unbounded at 180. An orthographic camera doesn't use the angle, so it isn't checked
            // there.
            if (!c.orthographic && (c.fieldOfView <= 0.f || c.fieldOfView >= 180.f)) {
                return "a fieldOfView between 0 and 180 degrees";
            }
            return std::nullopt;
        });
}

Camera* Camera::main() {
    Scene* s = Scene::Current();
    return s ? main(*s) : nullptr;
}

Camera* Camera::main(const Scene& scene) {
    // The registry knows the shown cameras; with more than one tagged, the first in scene order
    // is the main one.
    const RenderRegistry* registry = scene.GetSystem<RenderRegistry>();
    if (!registry) return nullptr;
    // Asked for often (every frame by some): no list is made unless several are tagged.
    Camera* found = nullptr;
    int count = 0;
    for (Camera* c : registry->cameras()) {
        if (!c->gameObject().CompareTag("MainCamera")) continue;
        found = c;
        ++count;
    }
    if (count <= 1) return found;
    std::vector<Camera*> tagged;
    for (Camera* c : registry->cameras()) {
        if (c->gameObject().CompareTag("MainCamera")) tagged.push_back(c);
    }
    tagged.erase(std::remove_if(tagged.begin(), tagged.end(), [](const Camera* c) { return !c->isShown(); }),
                 tagged.end());
    return SceneOrder::First(tagged);
}

// The first camera shown creates the registry if the scene has none; main() only looks it up and
// never creates it.
void Camera::OnShown() { scene().GetOrAddSystem<RenderRegistry>().Add(*this); }

void Camera::OnHidden() { scene().GetOrAddSystem<RenderRegistry>().Remove(*this); }

std::vector<Camera*> Camera::allCameras() {
    Scene* s = Scene::Current();
    return s ? allCameras(*s) : std::vector<Camera*>{};
}

std::vector<Camera*> Camera::allCameras(const Scene& scene) {
    const RenderRegistry* registry = scene.GetSystem<RenderRegistry>();
    if (!registry) return {};
    std::vector<Camera*> cams;
    for (Camera* c : registry->cameras()) {
        if (c->isShown()) cams.push_back(c);
    }
    SceneOrder::Sort(cams);
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

Int2 Camera::targetSize() const {
    if (targetTexture) return Int2(targetTexture->width(), targetTexture->height());
    return Int2(Screen::width(), Screen::height());
}

Rect Camera::pixelRect() const {
    const Int2 size = targetSize();
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    // The viewport is clipped to the target, as GL would.
    const float x0 = Clamp01(rect.x) * w, y0 = Clamp01(rect.y) * h;
    // The far edges are clamped rather than the size: x = -0.25 with width 0.5 on an 800 pixel
    // wide target runs from 0 to 200, not to 400.
    const float x1 = Clamp01(rect.x + rect.width) * w, y1 = Clamp01(rect.y + rect.height) * h;
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty viewport counts as square, which keeps a division by zero out of the projection
    // matrix.
    return r.height > 0.f ? r.width / r.height : 1.f;
}

const Camera::Matrices& Camera::matrices() const {
    Matrices& m = matrices_;
    const uint64_t poseStamp = transform().worldStamp();  // moves on only when the pose changes
    // The viewport by what it is made from, so that it is worked out only when remaking.
    const Int2 size = targetSize();
    if (m.made && poseStamp == m.poseStamp && size == m.targetSize && rect == m.rect && fieldOfView == m.fieldOfView &&
        nearClipPlane == m.nearClipPlane && farClipPlane == m.farClipPlane && orthographic == m.orthographic &&
        orthographicSize == m.orthographicSize) {
        return m;
    }
    m.made = true;
    m.poseStamp = poseStamp;
    m.targetSize = size;
    m.rect = rect;
    const Rect px = pixelRect();
    m.fieldOfView = fieldOfView;
    m.nearClipPlane = nearClipPlane;
    m.farClipPlane = farClipPlane;
    m.orthographic = orthographic;
    m.orthographicSize = orthographicSize;
    m.view = ViewMatrix(transform().position(), transform().rotation());
    const float a = px.height > 0.f ? px.width / px.height : 1.f;  // as aspect() says
    m.projection = orthographic ? OrthoLH(orthographicSize, a, nearClipPlane, farClipPlane)
                                : PerspectiveLH(fieldOfView, a, nearClipPlane, farClipPlane);
    m.viewProjection = m.projection * m.view;
    const Mat4& p = m.projection;
    m.depthIsW = !orthographic && p[0][3] == 0.f && p[1][3] == 0.f && p[2][3] == 1.f && p[3][3] == 0.f;
    return m;
}

std::array<Plane, 6> Camera::FrustumPlanes() const { return sq::FrustumPlanes(viewProjection()); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Matrices& m = matrices();
    // Only the rows that are used: clip x, y and w, and the view depth. Summed in the order of
    // glm's matrix times vector, so the results are the same to the bit.
    const Mat4& c = m.viewProjection;
    const auto row = [&world](const Mat4& a, int r) {
        return (a[0][r] * world.x + a[1][r] * world.y) + (a[2][r] * world.z + a[3][r]);
    };
    const float w = orthographic ? 1.f : row(c, 3);
    if (w == 0.f) return Vec3(0.5f, 0.5f, 0.f);
    // A perspective's clip w is the view depth, value for value (see depthIsW): the view matrix
    // need not be read then.
    const float depth = m.depthIsW ? w : row(m.view, 2);
    return Vec3((row(c, 0) / w) * 0.5f + 0.5f, (row(c, 1) / w) * 0.5f + 0.5f, depth);
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    const Rect r = pixelRect();
    return Vec3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    const Rect r = pixelRect();
    return Vec3(r.width > 0.f ? (s.x - r.x) / r.width : 0.f, r.height > 0.f ? (s.y - r.y) / r.height : 0.f, s.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    // Point at view depth v.z along the ray through the viewport point.
    const float ndcX = v.x * 2.f - 1.f, ndcY = v.y * 2.f - 1.f;
    Vec3 local;
    if (orthographic) {
        local = Vec3(ndcX * orthographicSize * aspect(), ndcY * orthographicSize, v.z);
    } else {
        // Half the view's height at depth 1. With 90 degrees it is 1, so at depth 10 the
        // viewport's top edge lies 10 units above the axis.
        const float halfH = std::tan(glm::radians(fieldOfView) * 0.5f);
        local = Vec3(ndcX * halfH * aspect() * v.z, ndcY * halfH * v.z, v.z);
    }
    return transform().position() + sq::Rotate(transform().rotation(), local);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Vec3 nearP = ScreenToWorldPoint(Vec3(screen, nearClipPlane));
    // Any positive depth gives the same perspective direction; orthographic rays run parallel
    // instead, each starting on the near plane under its pixel.
    const Vec3 farP = ScreenToWorldPoint(Vec3(screen, nearClipPlane + 1.f));
    if (orthographic) return Ray(nearP, transform().forward());
    return Ray(transform().position(), farP - transform().position());
}

}  // namespace sq
