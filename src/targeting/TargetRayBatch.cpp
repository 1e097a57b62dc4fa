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
    scene.GetOrAddSystem<PhysicsWorld>();
    return scene.GetOrAddSystem<TargetRayBatch>();
}

PhysicsWorld& TargetRayBatch::Begin(Scene& scene) {
    PhysicsWorld& world = scene.GetOrAddSystem<PhysicsWorld>();
    Of(scene).Open(world);
    return world;
}

void TargetRayBatch::End(Scene& scene) {
    if (TargetRayBatch* self = scene.GetSystem<TargetRayBatch>()) self->batch_.reset();
}

}  // namespace sq
