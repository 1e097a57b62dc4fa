#pragma once
#include <utility>
#include <vector>

#include <array>
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/math/Plane.h"

namespace sq {

class Camera;
class Component;
class MeshRenderer;

/// Tells objects when a camera starts or stops seeing them. Each frame, in the render phase (the
/// same with rendering off or headless), every shown mesh renderer whose object has a shown
/// component with a became-visible or became-invisible step has its world bounds tested
/// against the frustum of every shown camera that draws its layer (the others count as unseen). When a renderer goes from seen
/// by no camera to seen by some, the shown components of its object get OnBecameVisible; the
/// other way, OnBecameInvisible (also when the renderer stops being shown while seen).
class RendererVisibility : public SceneSystem {
public:
    void OnRender(Scene& scene) override;

    /// Whether a camera saw the renderer at the last test.
    bool IsSeen(const MeshRenderer& renderer) const;
    /// Renderers seen at the last test.
    size_t seenCount() const;

private:
    struct CameraView {
        std::array<Plane, 6> planes;
        int32_t cullingMask = -1;
    };
    /// What a component type is to this system (every component of one type is alike).
    void Notify(MeshRenderer& renderer, bool visible);

    std::vector<Ref<MeshRenderer>> seen_;  // the renderers seen at the last test
    std::vector<MeshRenderer*> renderers_;  // scratch: this frame's shown renderers
    std::vector<CameraView> views_;     // scratch: this frame's cameras
    std::vector<MeshRenderer*> lost_;   // scratch: seen renderers no longer shown
    uint64_t frame_ = 0;
};

}  // namespace sq
