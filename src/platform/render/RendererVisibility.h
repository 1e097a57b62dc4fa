#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/math/Plane.h"

namespace sq {

class Camera;
class Component;
class MeshRenderer;
class SceneObject;

/// Tells objects when a camera starts or stops seeing them. Each frame, in the render phase (the
/// same with rendering off or headless), every shown mesh renderer whose object has a shown
/// component with a became-visible or became-invisible step has its world bounds tested
/// against the frustum of every shown camera that draws its layer (the others count as unseen). When a renderer goes from seen
/// by no camera to seen by some, the shown components of its object get OnBecameVisible; the
/// other way, OnBecameInvisible (also when the renderer stops being shown while seen).
///
/// Which renderers to test is kept by the components' shown and hidden steps: per frame the work
/// grows with the objects that listen, not with every part of every model.
class RendererVisibility : public SceneSystem {
public:
    /// Starts with what the scene already shows.
    explicit RendererVisibility(Scene& scene);

    void OnRender(Scene& scene) override;
    void OnComponentShown(Component& c) override;
    void OnComponentHidden(Component& c) override;

    /// Whether a camera saw the renderer at the last test.
    bool IsSeen(const MeshRenderer& renderer) const;
    /// Renderers seen at the last test.
    size_t seenCount() const;

private:
    struct CameraView {
        std::array<Plane, 6> planes;
        int32_t cullingMask = -1;
    };
    // An object with a shown listening component, and its shown renderers.
    struct Listened {
        const SceneObject* object = nullptr;
        std::vector<Component*> listeners;
        std::vector<MeshRenderer*> renderers;
    };
    Listened* Find(const SceneObject& object);
    void Drop(const SceneObject& object);
    void Notify(MeshRenderer& renderer, bool visible);

    std::vector<Listened> listened_;                          // in the order they began to listen
    std::unordered_map<const SceneObject*, size_t> index_;    // object -> place in listened_
    std::vector<Ref<MeshRenderer>> seen_;  // the renderers seen at the last test
    std::vector<MeshRenderer*> renderers_;  // scratch: this frame's renderers to test
    std::vector<CameraView> views_;     // scratch: this frame's cameras
    std::vector<MeshRenderer*> lost_;   // scratch: seen renderers no longer tested
    uint64_t frame_ = 0;
};

}  // namespace sq
