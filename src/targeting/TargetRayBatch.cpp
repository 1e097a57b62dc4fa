#include "targeting/TargetRayBatch.h"

#include "platform/core/Scene.h"

namespace sq {

TargetRayBatch::~TargetRayBatch() {
    // The physics world may already be gone when the scene drops its systems; a batch still open
    // then (a frame cut short) is let go without touching it.
    (void)batch_.release();
}

PhysicsWorld& TargetRayBatch::Begin(Scene& scene) {
    // The world first, so it is listed (and kept) before this system.
    PhysicsWorld& world = scene.GetOrAddSystem<PhysicsWorld>();
    TargetRayBatch& self = scene.GetOrAddSystem<TargetRayBatch>();
    if (!self.batch_) self.batch_ = std::make_unique<PhysicsWorld::QueryBatch>(world);
    return world;
}

void TargetRayBatch::End(Scene& scene) {
    if (TargetRayBatch* self = scene.GetSystem<TargetRayBatch>()) self->batch_.reset();
}

}  // namespace sq
