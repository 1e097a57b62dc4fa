#pragma once
#include <array>
#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sq {

class RenderTexture;

/// How a camera clears its viewport before drawing.
enum class CameraClear : int32_t { Sky = 0, SolidColor = 1, DepthOnly = 2, Nothing = 3 };

/// Components on a camera's object that want a call just before the camera culls and draws.
class CameraListener {
public:
    virtual ~CameraListener() = default;
    virtual void OnCameraPreCull() = 0;
};

/// A camera: perspective or orthographic projection, a viewport rectangle in 0..1 of its target,
/// optionally a render texture as target. Screen positions are pixels from the bottom-left;
/// viewport positions are 0..1 across the viewport with depth in scene units.
class Camera : public Component {
public:
    static constexpr const char* kTypeName = "Camera";
    static void Describe(TypeBuilder<Camera>& t);

    /// The first shown camera on an object tagged "MainCamera" of the current scene, or null.
    static Camera* main();
    /// The same in a given scene.
    static Camera* main(const Scene& scene);
    /// Every shown camera of the current scene, in draw order (depth, then scene order).
    static std::vector<Camera*> allCameras();
    /// The same in a given scene.
    static std::vector<Camera*> allCameras(const Scene& scene);

    float fieldOfView = 60.f;        ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Rect rect{0.f, 0.f, 1.f, 1.f};   ///< viewport in fractions of the target
    bool orthographic = false;
    float orthographicSize = 5.f;    ///< half height, scene units
    float depth = 0.f;               ///< draw order: lower first
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    int32_t cullingMask = -1;        ///< layers drawn (bit per layer)
    /// Draws into this texture instead of the screen (null = screen).
    std::shared_ptr<RenderTexture> targetTexture;

    /// Size in pixels of what it draws into (the screen or its texture).
    Int2 targetSize() const;
    /// Viewport in pixels of its target.
    Rect pixelRect() const;
    float aspect() const;
    /// The view, projection and their product are kept, and built again only once the camera's
    /// pose (its transform or one above it), lens (field of view, clip planes, orthographic size
    /// or mode) or viewport (its rect or its target's size) is no longer what they were made from.
    Mat4 worldToCameraMatrix() const { return matrices().view; }
    Mat4 projectionMatrix() const { return matrices().projection; }
    Mat4 viewProjection() const { return matrices().viewProjection; }
    /// Frustum planes: left, right, bottom, top, near, far (normals inward).
    std::array<Plane, 6> FrustumPlanes() const;

    /// World point to viewport (x, y in 0..1 over the viewport; z = depth in scene units).
    Vec3 WorldToViewportPoint(Vec3 world) const;
    /// World point to screen pixels (x, y) with z = depth in scene units.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Viewport point (z = depth) back to the world.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    /// Ray from the camera through a screen pixel.
    Ray ScreenPointToRay(Vec2 screen) const;

    /// Asks the renderer to clear this camera's whole target (outside the viewport too, colour and
    /// depth) to `c` before it draws this frame; a CameraListener calls it from OnCameraPreCull.
    void ClearWholeTarget(Color c) { pendingFullClear_ = c; }
    /// The clear requested for this frame, if any (the renderer takes it).
    std::optional<Color> TakeFullClear() {
        auto c = pendingFullClear_;
        pendingFullClear_.reset();
        return c;
    }

    /// Joins and leaves the scene's render registry.
    void OnShown() override;
    void OnHidden() override;

private:
    /// The kept matrices and what they were made from.
    struct Matrices {
        bool made = false;
        uint64_t poseStamp = 0;  // the transform's local-to-world matrix, by its stamp
        Int2 targetSize{0};      // with rect: the viewport in pixels
        Rect rect;
        float fieldOfView = 0.f, nearClipPlane = 0.f, farClipPlane = 0.f, orthographicSize = 0.f;
        bool orthographic = false;
        Mat4 view{1.f};
        Mat4 projection{1.f};
        Mat4 viewProjection{1.f};
        // The projection's last row is (0, 0, 1, 0), as a perspective's: clip w is then the view
        // depth (the other terms are zeros).
        bool depthIsW = false;
    };
    /// The kept matrices, made again first if the pose, lens or viewport changed.
    const Matrices& matrices() const;

    std::optional<Color> pendingFullClear_;
    mutable Matrices matrices_;
};

}  // namespace sq
