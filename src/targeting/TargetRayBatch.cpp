#include "targeting/TargetRayBatch.h"

#include "platform/core/Component.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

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

void TargetRayBatch::Join(const Component& target, uint32_t& slot) {
    if (slot != kNoSlot) return;
    slot = static_cast<uint32_t>(members_.size());
    members_.push_back({&target, &slot});
}

void TargetRayBatch::Leave(uint32_t& slot) {
    if (slot == kNoSlot || slot >= members_.size()) return;
    // Swap-removal: the order only guides the memory hints.
    members_[slot] = members_.back();
    *members_[slot].slot = slot;
    members_.pop_back();
    slot = kNoSlot;
}

void TargetRayBatch::PrefetchAhead(size_t at) const {
    if (at + kPrefetchTargetAhead < members_.size()) {
        const auto* c = reinterpret_cast<const char*>(members_[at + kPrefetchTargetAhead].target);
        Prefetch(c);
        Prefetch(c + kCacheLine);
    }
    Prefetch(&members_[at + kPrefetchObjectAhead].target->gameObject().transform());
}

}  // namespace sq
