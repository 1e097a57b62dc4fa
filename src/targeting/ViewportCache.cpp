/*
 * Maps world points to viewport coordinates with matrices kept per camera. Each call finds or
 * creates the camera's entry, compares the camera's present pose, lens and pixel rectangle with
 * the stored copies, rebuilds both matrices on a difference, and then projects the point.
 */
#include "targeting/ViewportCache.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

namespace sq {

ViewportCache& ViewportCache::Of(Scene& scene) { return scene.GetOrAddSystem<ViewportCache>(); }

ViewportCache::Entry& ViewportCache::EntryFor(const Camera& camera) {
    for (Entry& e : entries_) {
        if (e.camera.get() == &camera) return e;
    }
    // A new camera: entries of destroyed ones go first (a dead camera's address may come back).
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.camera.missing(); }),
                   entries_.end());
    // This may move the stored entries, so a reference returned earlier must not be used after
    // another call.
    entries_.push_back(Entry{});
    Entry& e = entries_.back();
    e.camera = const_cast<Camera*>(&camera);
    e.fieldOfView = -1.f;  // never a real lens: the first use builds the matrices
    return e;
}

Vec3 ViewportCache::WorldToViewportPoint(const Camera& camera, Vec3 world) {
    Entry& e = EntryFor(camera);
    const Transform& t = camera.transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    const Rect px = camera.pixelRect();
    // Anything else that comes to influence either matrix has to join both this comparison and the
    // copies below, or stale matrices stay in use.
    if (position != e.position || rotation != e.rotation || camera.fieldOfView != e.fieldOfView ||
        camera.nearClipPlane != e.nearClipPlane || camera.farClipPlane != e.farClipPlane ||
        camera.orthographic != e.orthographic || camera.orthographicSize != e.orthographicSize ||
        !(px == e.pixelRect)) {
        e.position = position;
        e.rotation = rotation;
        e.fieldOfView = camera.fieldOfView;
        e.nearClipPlane = camera.nearClipPlane;
        e.farClipPlane = camera.farClipPlane;
        e.orthographic = camera.orthographic;
        e.orthographicSize = camera.orthographicSize;
        e.pixelRect = px;
        e.view = camera.worldToCameraMatrix();
        e.viewProjection = camera.projectionMatrix() * e.view;
    }
    // The same steps as Camera::WorldToViewportPoint, on the kept matrices.
    const Vec4 clip = e.viewProjection * Vec4(world, 1.f);
    const Vec3 view = Vec3(e.view * Vec4(world, 1.f));
    const float w = e.orthographic ? 1.f : clip.w;
    // Avoids dividing by zero; the depth of 0 makes TargetObject's z > 0 test fail.
    if (w == 0.f) return Vec3(0.5f, 0.5f, 0.f);
    // Maps -1..1 to 0..1: -1 gives 0, 0 gives 0.5 and 1 gives 1. Depth comes from view space, so
    // it stays in world units.
    return Vec3((clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z);
}

}  // namespace sq
