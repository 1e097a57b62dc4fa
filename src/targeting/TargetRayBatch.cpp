#include "targeting/TargetRayBatch.h"

#include "platform/core/Scene.h"

namespace sq {

TargetRayBatch::~TargetRayBatch() {
    // The physics world may already be gone when the scene drops its systems; a batch still open
    // then (a frame cut short) is let go without touching it.
    (void)batch_.release();
}

TargetRayBatch& TargetRayBatch::Of(Scene& scene) {
    // The world first, so it is listed before this system.
    PhysicsWorld& world = scene.GetOrAddSystem<PhysicsWorld>();
    TargetRayBatch& self = scene.GetOrAddSystem<TargetRayBatch>();
    self.world_ = &world;
    return self;
}

PhysicsWorld& TargetRayBatch::Begin(Scene& scene) {
    TargetRayBatch& self = Of(scene);
    self.Open();
    return *self.world_;
}

void TargetRayBatch::End(Scene& scene) {
    if (TargetRayBatch* self = scene.GetSystem<TargetRayBatch>()) self->batch_.reset();
}

}  // namespace sq
