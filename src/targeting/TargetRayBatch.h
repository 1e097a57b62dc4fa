#pragma once
#include <cstddef>
#include <cstdint>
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
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    void Join(const Component& target, uint32_t& slot);
    void Leave(uint32_t& slot);
    /// Called by each test of the frame: asks the memory for what the tests a few places on in
    /// the list will read. Thousands of targets lie all over the heap, and each test would
    /// otherwise wait for its own component and object in turn. Only a hint: a list out of the
    /// scene's order costs fetches, never a result.
    void NextTest() {
        const size_t at = tests_++;
        if (at + kPrefetchObjectAhead < members_.size()) PrefetchAhead(at);
    }

    void OnRender(Scene&) override { Close(); }
    void OnFrameEnd(Scene&) override { Close(); }

private:
    // How many places ahead the components, then their objects, are fetched: an object's address
    // is read from its component, so that must have come in first.
    static constexpr size_t kPrefetchTargetAhead = 8;
    static constexpr size_t kPrefetchObjectAhead = 4;

    void PrefetchAhead(size_t at) const;
    // Ends the frame's batch and its count of tests.
    void Close() {
        batch_.reset();
        tests_ = 0;
    }

    PhysicsWorld* world_ = nullptr;  // the scene's, listed before this system
    std::unique_ptr<PhysicsWorld::QueryBatch> batch_;
    struct Member {
        const Component* target;
        uint32_t* slot;
    };
    std::vector<Member> members_;
    size_t tests_ = 0;  // tests run since the last render or frame end
};

}  // namespace sq
