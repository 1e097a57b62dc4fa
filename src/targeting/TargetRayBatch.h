#pragma once
#include <memory>

#include "platform/core/SceneSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace sq {

class Scene;

/// Lets the frame's visibility rays of all target objects share one physics sync. The first
/// target that casts in a frame opens a query batch (bringing every collider up to date once);
/// it stays open until the render phase. So a collider moved by another component's
/// after-update call between two targets' rays is seen where it was when the batch opened.
class TargetRayBatch : public SceneSystem {
public:
    ~TargetRayBatch() override;

    /// The scene's physics world, with the frame's batch open.
    static PhysicsWorld& Begin(Scene& scene);
    /// The scene's batch system (made with the world listed before it).
    static TargetRayBatch& Of(Scene& scene);
    /// The scene's physics world.
    PhysicsWorld& world() const { return *world_; }
    /// Opens the frame's batch on the world if it is not open yet.
    void Open() {
        if (!batch_) batch_ = std::make_unique<PhysicsWorld::QueryBatch>(*world_);
    }
    /// Closes the batch if one is open (the render phase does; so does a target's destruction).
    static void End(Scene& scene);

    void OnRender(Scene&) override { batch_.reset(); }
    void OnFrameEnd(Scene&) override { batch_.reset(); }

private:
    PhysicsWorld* world_ = nullptr;  // the scene's, listed before this system
    std::unique_ptr<PhysicsWorld::QueryBatch> batch_;
};

}  // namespace sq
