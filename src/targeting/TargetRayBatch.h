#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace sq {

class Component;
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

    /// The targets that test every frame, in about the order the scene calls their after-update
    /// tests (the order they started testing). `slot` is the caller's, kept current here;
    /// kNoSlot when out of the list.
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    void Join(const Component& target, size_t& slot);
    void Leave(size_t& slot);
    /// Asks the memory for what the tests of the targets a few places after `slot` will read:
    /// thousands of targets lie all over the heap, and each test would otherwise wait for its
    /// own component and object in turn.
    void PrefetchAfter(size_t slot) const;

    void OnRender(Scene&) override { batch_.reset(); }
    void OnFrameEnd(Scene&) override { batch_.reset(); }

private:
    PhysicsWorld* world_ = nullptr;  // the scene's, listed before this system
    std::unique_ptr<PhysicsWorld::QueryBatch> batch_;
    struct Member {
        const Component* target;
        size_t* slot;
    };
    std::vector<Member> members_;
};

}  // namespace sq
