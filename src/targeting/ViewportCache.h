#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/math/Math.h"

namespace sq {

class Camera;
class Scene;

/// Projects world points to a camera's viewport exactly as Camera::WorldToViewportPoint does,
/// keeping the camera's view and projection matrices for as long as its pose, lens and viewport
/// stay the same. Every target and icon of a frame maps through the same one or two cameras, so
/// the matrices are built once per camera change instead of twice per point.
class ViewportCache : public SceneSystem {
public:
    /// The scene's cache (made on first use).
    static ViewportCache& Of(Scene& scene);

    /// Viewport x, y in 0..1 across the camera's viewport, z = depth in front of it.
    Vec3 WorldToViewportPoint(const Camera& camera, Vec3 world);

private:
    struct Entry {
        Ref<Camera> camera;
        Vec3 position{0.f};
        Quat rotation = kQuatIdentity;
        float fieldOfView = 0.f, nearClipPlane = 0.f, farClipPlane = 0.f, orthographicSize = 0.f;
        bool orthographic = false;
        Rect pixelRect;
        Mat4 view{1.f};
        Mat4 viewProjection{1.f};
    };

    Entry& EntryFor(const Camera& camera);

    std::vector<Entry> entries_;
};

}  // namespace sq
