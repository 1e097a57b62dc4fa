#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/render/RenderParams.h"

namespace sq {

class Renderer3D;
class Camera;

/// Draws the scene in the frame's render phase: every shown camera in depth order (into the
/// screen or its render texture), then the UI on top. Does nothing until a GL context is given.
class RenderSystem : public SceneSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    /// Starts drawing (a GL context is current); size of the default framebuffer in pixels.
    void EnableGl(int framebufferWidth, int framebufferHeight);
    bool glEnabled() const { return gl_; }
    void OnRender(Scene& scene) override;

    /// Draws the UI after the cameras (set by the UI module).
    std::function<void(Scene&)> drawUi;

    struct Stats {
        int cameras = 0;
        int itemsDrawn = 0;
        int itemsCulled = 0;
    };
    const Stats& lastStats() const { return stats_; }

private:
    void DrawCamera(Scene& scene, Camera& cam);

    bool gl_ = false;
    int fbWidth_ = 0, fbHeight_ = 0;
    std::unique_ptr<Renderer3D> renderer_;
    std::vector<DrawItem> items_;
    Stats stats_;
};

}  // namespace sq
