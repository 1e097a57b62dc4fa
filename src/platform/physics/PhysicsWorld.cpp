// Index: tuning constants and Bullet callbacks (anonymous namespace); exact ray tests per shape
// (RayAgainst); the Bullet objects (PhysicsWorld::Bullet); layers; membership and sync, with the
// ray tree's upkeep (Add, Remove, MarkActive, UpdateRayTree, SyncCollider, SyncTransforms);
// triggers (FindTriggerPairs, OnPhysicsStep, Dispatch); queries (WalkBroadphase, RayQuery,
// SweepConvex, Penetration); sphere casts and overlaps (SphereCast, CheckSphere).
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/math/Math.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RayShapes.h"

namespace sq {
namespace {

// Rays longer than this are cut to it (metres): Bullet works in floats, and a hit fraction of
// a 10 km ray still resolves to well under a millimetre. No level is anywhere near that size.
constexpr float kMaxRayLength = 10000.f;
// Two shapes count as touching for triggers at this signed distance or less (metres): exact.
constexpr float kTouchDistance = 0.f;
// A collider that has not changed for this many physics steps counts as settled and may join
// the ray tree (things moved every step never do).
constexpr uint32_t kSettleSteps = 2;
// The ray tree is rebuilt at most this often (physics steps, 0.5 s): a rebuild of 2,000
// colliders costs about a millisecond, and things that stop and start must not cause one every
// step.
constexpr int kTreeRebuildSteps = 25;
// With more active colliders than this, rays search Bullet's tree instead of testing the active
// ones one by one, and the ray tree is rebuilt at the next step (a level that just loaded).
constexpr size_t kMaxActiveForRays = 64;
// Colliders that start moving while the movers have a tree of their own are tested one by one
// until there are this many, then the tree is rebuilt: a rebuild of 1,000 movers costs some
// 6 million instructions, so one starting every frame must not cause one every frame. Otherwise
// the tree is only refitted as its movers move (some microseconds), until it is worn.
constexpr size_t kMaxNewMovers = 32;
// Once more than 1 / kTreeHoleShare of the ray tree's leaves are removed ones, it is rebuilt at
// the next chance even with nothing new to add.
constexpr size_t kTreeHoleShare = 4;
// Colliders whose boxes come this close to a trigger's (metres) go to the exact touch test; the
// boxes are exact bounds of the shapes, so any slack at all only guards against their rounding.
constexpr float kTriggerBoxSlack = 0.02f;
// Overlaps shallower than this are left alone by the character controller (metres): resting
// contacts come out of the solver within a fraction of it, and must not jitter the controller.
constexpr float kPenetrationSlop = 0.001f;

Collider* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

Collider* ColliderOf(const btBroadphaseProxy* proxy) {
    return ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Which colliders a query sees. Bullet's own group/mask bits are not used: layers, triggers
// and the shown state can change at any time, so they are read from the collider per query.
struct QueryFilter {
    uint32_t layerMask;
    bool hitTriggers;
    const Collider* ignore;

    bool Accepts(const Collider* c) const {
        if (!c || c == ignore || !c->isShown()) return false;
        if (!hitTriggers && c->IsTriggerVolume()) return false;
        return ((layerMask >> PhysicsWorld::LayerOf(c->gameObject())) & 1u) != 0;
    }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(ColliderOf(proxy)); }
    QueryFilter filter;
};

struct TouchCallback : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Closest-point algorithms also report near misses; only real contact counts.
        if (cp.getDistance() <= kTouchDistance) touching = true;
        return 0;
    }
    bool touching = false;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* s, QueryFilter f) : self(s), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(ColliderOf(proxy)); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* obj1, int, int) override {
        const float d = cp.getDistance();
        if (d >= deepest) return 0;
        // The normal lies on B and points towards A; flip it when we are B.
        btVector3 n = cp.m_normalWorldOnB;
        if (obj1->getCollisionObject() == self) n = -n;
        deepest = d;
        push = bullet::FromBt(n) * -d;
        return 0;
    }
    const btCollisionObject* self;
    QueryFilter filter;
    float deepest = -kPenetrationSlop;
    Vec3 push{0.f};
};

// Closest triangle along a ray in a mesh's space.
struct TriangleHit : btTriangleRaycastCallback {
    TriangleHit(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    btScalar reportHit(const btVector3& faceNormal, btScalar fraction, int, int) override {
        hit = true;
        normal = faceNormal;
        return fraction;  // later triangles must be nearer
    }
    bool hit = false;
    btVector3 normal;
};

// Exact ray test against one body: closed form for the primitives, Bullet's triangle tree for
// meshes. `dir` is a unit vector; t and normal come back in world space.
bool RayAgainst(const btCollisionObject& body, Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) {
    const btCollisionShape* shape = body.getCollisionShape();
    const btTransform& xf = body.getWorldTransform();
    const btMatrix3x3& basis = xf.getBasis();
    const Vec3 localOrigin = bullet::FromBt(xf.invXform(bullet::ToBt(origin)));
    const Vec3 localDir = bullet::FromBt(bullet::ToBt(dir) * basis);  // transpose: world to local
    Vec3 n(0.f);
    bool hit = false;
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            hit = rayshapes::Sphere(localOrigin, localDir, maxT, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
            break;
        case BOX_SHAPE_PROXYTYPE:
            hit = rayshapes::Box(localOrigin, localDir, maxT,
                                 bullet::FromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()), t, n);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            hit = rayshapes::Capsule(localOrigin, localDir, maxT, capsule->getRadius(), capsule->getHalfHeight(), t, n);
            break;
        }
        case SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            // Straight into the mesh's own triangle tree, in its unscaled space (fractions along
            // a segment survive the scaling).
            const auto* scaled = static_cast<const btScaledBvhTriangleMeshShape*>(shape);
            const btVector3& scale = scaled->getLocalScaling();
            const btVector3 from = bullet::ToBt(localOrigin) / scale;
            const btVector3 to = bullet::ToBt(localOrigin + localDir * maxT) / scale;
            TriangleHit cb(from, to);
            const_cast<btScaledBvhTriangleMeshShape*>(scaled)->getChildShape()->performRaycast(&cb, from, to);
            if (!cb.hit) return false;
            t = cb.m_hitFraction * maxT;
            // Normals take the inverse scale; Bullet's face normal is unnormalised and faces the ray.
            n = Normalize(bullet::FromBt(cb.normal / scale));
            hit = true;
            break;
        }
        default:
            return false;  // no other shapes are made
    }
    if (!hit) return false;
    normal = bullet::FromBt(basis * bullet::ToBt(n));
    return true;
}

// A ray prepared for box tests: origin and per-axis inverse direction.
struct RaySlabs {
    // 1 / dir per axis. A zero component is replaced by a tiny one, so the slab test needs no
    // special case for rays parallel to an axis.
    static Vec3 Inverse(Vec3 dir) {
        constexpr float kTinyDirection = 1e-30f;
        Vec3 inv;
        for (int i = 0; i < 3; ++i) inv[i] = 1.f / (dir[i] == 0.f ? kTinyDirection : dir[i]);
        return inv;
    }
    RaySlabs(Vec3 origin, Vec3 inverse) : o(origin), inv(inverse) {}
    Vec3 o;
    Vec3 inv;

    // Entry distance into a box (0 when the origin is inside it), within maxT.
    bool Enters(Vec3 mn, Vec3 mx, float maxT, float& tEnter) const {
        float ta = (mn.x - o.x) * inv.x;
        float tb = (mx.x - o.x) * inv.x;
        float tNear = std::min(ta, tb);
        float tFar = std::max(ta, tb);
        ta = (mn.y - o.y) * inv.y;
        tb = (mx.y - o.y) * inv.y;
        tNear = std::max(tNear, std::min(ta, tb));
        tFar = std::min(tFar, std::max(ta, tb));
        ta = (mn.z - o.z) * inv.z;
        tb = (mx.z - o.z) * inv.z;
        tNear = std::max(tNear, std::min(ta, tb));
        tFar = std::min(tFar, std::max(ta, tb));
        tNear = std::max(tNear, 0.f);
        tEnter = tNear;
        return tNear <= std::min(tFar, maxT);
    }
};

// How many places ahead of the collider being synced its successors' own fields, then their
// pose caches, Bullet bodies and shapes are fetched (each step needs the one before in the cache).
constexpr size_t kSyncAheadCollider = 8;
constexpr size_t kSyncAheadBody = 4;

bool PairLess(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
}

}  // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    // Trigger pairs are found per trigger each step, so Bullet keeps no overlapping-pair list
    // (with ~2,000 mostly static colliders that list would be large and never read).
    btNullPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    // Pair finding is deferred to the per-step tidy-up, where it is a no-op on the null cache.
    Bullet() { broadphase.m_deferedcollide = true; }
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), bt_(std::make_unique<Bullet>()) {
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), kAllLayers);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders normally leave in their hidden steps; any still here must not keep a pointer.
    for (Collider* c : colliders_) {
        if (c->inBullet_) bt_->world.removeCollisionObject(c->body_.get());
        c->inBullet_ = false;
        c->world_ = nullptr;
        c->changedIndex_ = -1;
    }
}

// --- Layers ----------------------------------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Error("SetLayerCollision({}, {}): layers run from 0 to {}; nothing changed", a, b,
                   kLayerCount - 1);
        return;
    }
    if (collide) {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return ((layerMasks_[a] >> b) & 1u) != 0;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return (layer >= 0 && layer < kLayerCount) ? layerMasks_[layer] : 0u;
}

int PhysicsWorld::LayerOf(const SceneObject& object) {
    const int l = object.layer();
    return (l >= 0 && l < kLayerCount) ? l : 0;
}

bool PhysicsWorld::LayersInteract(const Collider& a, const Collider& b) const {
    return GetLayerCollision(LayerOf(a.gameObject()), LayerOf(b.gameObject()));
}

// --- Membership and sync ---------------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    if (c.world_ == this) return;
    if (c.world_) c.world_->Remove(c);
    if (c.id_ == 0) c.id_ = nextId_++;
    if (!c.body_) {
        c.body_ = std::make_unique<btCollisionObject>();
        c.body_->setUserPointer(&c);
        // Static: nothing here is simulated, and Bullet then never drops a body for a huge AABB.
        c.body_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    c.world_ = this;
    c.index_ = colliders_.size();
    colliders_.push_back(&c);
    SyncCollider(c);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world_ != this) return;
    DetachBody(c);
    DropActive(c);
    DropChanged(c);
    c.UnwatchAll();
    Collider* last = colliders_.back();
    colliders_[c.index_] = last;
    last->index_ = c.index_;
    colliders_.pop_back();
    // A pair whose collider leaves ends without an exit call.
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [&c](const Pair& p) { return p.a == &c || p.b == &c; }),
                 pairs_.end());
    c.world_ = nullptr;
}

void PhysicsWorld::MarkChanged(Collider& c) {
    if (c.changedIndex_ >= 0 || c.world_ != this) return;
    c.changedIndex_ = static_cast<int32_t>(changed_.size());
    changed_.push_back(&c);
}

void PhysicsWorld::DropChanged(Collider& c) {
    if (c.changedIndex_ < 0) return;
    Collider* last = changed_.back();
    changed_[static_cast<size_t>(c.changedIndex_)] = last;
    last->changedIndex_ = c.changedIndex_;
    changed_.pop_back();
    c.changedIndex_ = -1;
}

void PhysicsWorld::DetachBody(Collider& c) {
    if (c.treeSlot_ >= 0) {
        rayTree_.Remove(static_cast<uint32_t>(c.treeSlot_));
        c.treeSlot_ = -1;
    }
    DropStale(c);
    if (!c.inBullet_) return;
    bt_->world.removeCollisionObject(c.body_.get());
    c.inBullet_ = false;
}

void PhysicsWorld::MarkActive(Collider& c) {
    if (c.treeSlot_ >= 0) {
        rayTree_.Remove(static_cast<uint32_t>(c.treeSlot_));
        c.treeSlot_ = -1;
    }
    if (c.activeIndex_ < 0) {
        c.activeIndex_ = static_cast<int32_t>(active_.size());
        active_.push_back(&c);
        if (moverTreeBuilt_) {
            c.newMoverIndex_ = static_cast<int32_t>(newMovers_.size());
            newMovers_.push_back(&c);
        }
    }
    c.quietSteps_ = 0;
    moversMoved_ = true;
}

void PhysicsWorld::DropMover(Collider& c) {
    if (c.moverSlot_ >= 0) {
        moverTree_.Remove(static_cast<uint32_t>(c.moverSlot_));
        c.moverSlot_ = -1;
    }
    if (c.newMoverIndex_ >= 0) {
        Collider* last = newMovers_.back();
        newMovers_[static_cast<size_t>(c.newMoverIndex_)] = last;
        last->newMoverIndex_ = c.newMoverIndex_;
        newMovers_.pop_back();
        c.newMoverIndex_ = -1;
    }
}

void PhysicsWorld::DropStale(Collider& c) {
    if (c.staleIndex_ < 0) return;
    Collider* last = bulletStale_.back();
    bulletStale_[static_cast<size_t>(c.staleIndex_)] = last;
    last->staleIndex_ = c.staleIndex_;
    bulletStale_.pop_back();
    c.staleIndex_ = -1;
}

void PhysicsWorld::FlushBullet() {
    for (Collider* c : bulletStale_) {
        c->staleIndex_ = -1;
        bt_->world.updateSingleAabb(c->body_.get());
    }
    bulletStale_.clear();
}

void PhysicsWorld::RefreshMoverTree() {
    if (moversMoved_ && moverTreeBuilt_) {
        moversMoved_ = false;
        moverTree_.Refit([](const Collider& c, Vec3& mn, Vec3& mx) {
            mn = c.rayMin_;
            mx = c.rayMax_;
        });
    }
    const bool due = !moverTreeBuilt_ || newMovers_.size() > kMaxNewMovers || moverTree_.Worn() ||
                     moverTree_.holes() * kTreeHoleShare > moverTree_.size();
    if (due) {
        moverTreeBuilt_ = true;
        moversMoved_ = false;
        for (Collider* c : newMovers_) c->newMoverIndex_ = -1;
        newMovers_.clear();
        treeItems_.clear();
        for (Collider* c : active_) treeItems_.push_back({c->rayMin_, c->rayMax_, c});
        moverTree_.Build(treeItems_, treeSlots_);
        for (size_t i = 0; i < treeItems_.size(); ++i) {
            treeItems_[i].collider->moverSlot_ = static_cast<int32_t>(treeSlots_[i]);
        }
    }
}

void PhysicsWorld::DropActive(Collider& c) {
    DropMover(c);
    if (c.activeIndex_ < 0) return;
    Collider* last = active_.back();
    active_[static_cast<size_t>(c.activeIndex_)] = last;
    last->activeIndex_ = c.activeIndex_;
    active_.pop_back();
    c.activeIndex_ = -1;
}

void PhysicsWorld::UpdateRayTree() {
    ++stepsSinceTreeBuild_;
    size_t settled = 0;
    for (Collider* c : active_) {
        if (c->quietSteps_ >= kSettleSteps && c->inBullet_) ++settled;
        if (c->quietSteps_ < kSettleSteps) ++c->quietSteps_;
    }
    const bool crowded = active_.size() > kMaxActiveForRays;
    const bool holey = rayTree_.holes() * kTreeHoleShare > rayTree_.size();
    if (!(settled > 0 || holey) || !(crowded || stepsSinceTreeBuild_ >= kTreeRebuildSteps)) return;
    stepsSinceTreeBuild_ = 0;

    // Everything settled goes in: what the tree holds now, and the active ones gone quiet.
    treeItems_.clear();
    auto add = [this](Collider* c) { treeItems_.push_back({c->rayMin_, c->rayMax_, c}); };
    for (Collider* c : colliders_) {
        if (c->treeSlot_ >= 0) add(c);
    }
    size_t kept = 0;
    for (Collider* c : active_) {
        if (c->quietSteps_ >= kSettleSteps && c->inBullet_) {
            add(c);
            c->activeIndex_ = -1;
            DropMover(*c);
        } else {
            c->activeIndex_ = static_cast<int32_t>(kept);
            active_[kept++] = c;
        }
    }
    active_.resize(kept);
    rayTree_.Build(treeItems_, treeSlots_);
    for (size_t i = 0; i < treeItems_.size(); ++i) {
        treeItems_[i].collider->treeSlot_ = static_cast<int32_t>(treeSlots_[i]);
    }
}

void PhysicsWorld::SyncCollider(Collider& c) {
    bool chainChanged = false;
    c.RefreshPose(chainChanged);
    SyncFromPose(c, chainChanged);
}

void PhysicsWorld::SyncFromPose(Collider& c, bool chainChanged) {
    ++c.syncs_;
    MarkActive(c);
    DropChanged(c);
    // The same chain as at the last sync, all of it watched: nothing to rewatch.
    if (chainChanged || c.watching_.size() != c.poseCache_.size()) c.WatchChain();
    // World pose from the cached chain, applied level by level exactly as Transform does: of
    // the shape's centre when it turns with its object, else of the object's origin (the centre
    // is then added unturned).
    const bool turns = c.FollowsRotation();
    Vec3 point = turns ? c.center_ : Vec3(0.f);
    Quat rotation = kQuatIdentity;
    Vec3 scale(1.f);
    for (const Collider::PoseLevel& l : c.poseCache_) {
        point = l.position + Rotate(l.rotation, l.scale * point);
        if (turns) rotation = l.rotation * rotation;
        scale = l.scale * scale;
    }
    const Vec3 absScale = glm::abs(scale);
    c.syncedCenter_ = c.center_;
    c.syncedScale_ = absScale;

    const Collider::ShapeKey key = c.MakeShapeKey(absScale);
    if (!c.shapeBuilt_ || key != c.shapeKey_) {
        DetachBody(c);
        c.body_->setCollisionShape(nullptr);
        c.shape_ = c.BuildShape(key);
        c.shapeKey_ = key;
        c.shapeBuilt_ = true;
        if (c.shape_) c.body_->setCollisionShape(c.shape_.get());
    }

    const Vec3 position = turns ? point : point + c.center_ * absScale;
    c.body_->setWorldTransform(bullet::MakeTransform(turns ? glm::normalize(rotation) : kQuatIdentity, position));
    if (!c.shape_) return;
    btVector3 mn, mx;
    c.shape_->getAabb(c.body_->getWorldTransform(), mn, mx);
    c.rayMin_ = bullet::FromBt(mn);
    c.rayMax_ = bullet::FromBt(mx);
    if (!c.inBullet_) {
        bt_->world.addCollisionObject(c.body_.get());
        c.inBullet_ = true;
    } else if (c.staleIndex_ < 0) {
        // Rays read the box above; Bullet's broadphase update waits for whatever needs it
        // (triggers, sweeps), so a flock that nothing else looks at costs Bullet nothing.
        c.staleIndex_ = static_cast<int32_t>(bulletStale_.size());
        bulletStale_.push_back(&c);
    }
}

void PhysicsWorld::SyncTransforms() {
    // In the order they changed. Set to the same values again, a collider stays as it was (and
    // may settle into the ray tree). Nothing a sync does puts a collider on the list.
    for (Collider* c : changed_) c->changedIndex_ = -1;
    for (size_t i = 0; i < changed_.size(); ++i) {
        // A flock's colliders lie all over the heap: the ones a few places ahead are fetched
        // while this one syncs, first their own fields, then their pose caches, Bullet bodies
        // and shapes.
        if (i + kSyncAheadCollider < changed_.size()) changed_[i + kSyncAheadCollider]->PrefetchFields();
        if (i + kSyncAheadBody < changed_.size()) changed_[i + kSyncAheadBody]->PrefetchBody();
        Collider* c = changed_[i];
        bool chainChanged = false;
        const bool moved = c->RefreshPose(chainChanged);
        if (!c->shapeBuilt_ || moved || c->center_ != c->syncedCenter_ ||
            c->MakeShapeKey(c->syncedScale_) != c->shapeKey_) {
            SyncFromPose(*c, chainChanged);
        }
    }
    changed_.clear();
}

void PhysicsWorld::SyncIfStale() {
    if (batchDepth_ == 0) SyncTransforms();
}

PhysicsWorld::QueryBatch::QueryBatch(PhysicsWorld& world) : world_(world) {
    world_.SyncTransforms();
    ++world_.batchDepth_;
}

PhysicsWorld::QueryBatch::~QueryBatch() { --world_.batchDepth_; }

// --- Triggers --------------------------------------------------------------------------------

bool PhysicsWorld::Touching(Collider& a, Collider& b) {
    Collider& lo = a.id_ < b.id_ ? a : b;
    Collider& hi = a.id_ < b.id_ ? b : a;
    const uint64_t key = lo.id_ * 0x9E3779B97F4A7C15ull ^ hi.id_;
    const auto it = touchMemo_.find(key);
    // Bullet's answer depends only on the two bodies' shapes and poses, which change only when
    // a collider is synced.
    if (it != touchMemo_.end() && it->second.idA == lo.id_ && it->second.idB == hi.id_ &&
        it->second.syncsA == lo.syncs_ && it->second.syncsB == hi.syncs_) {
        touchMemoNext_[key] = it->second;
        return it->second.touching;
    }
    TouchCallback cb;
    bt_->world.contactPairTest(lo.body_.get(), hi.body_.get(), cb);
    touchMemoNext_[key] = TouchMemo{lo.id_, hi.id_, lo.syncs_, hi.syncs_, cb.touching};
    return cb.touching;
}

void PhysicsWorld::CollectOverlapping(Vec3 min, Vec3 max, std::vector<Collider*>& out) {
    // The same trees the rays search, so a flock moving about needs no Bullet box updates.
    const auto visit = [&out](Collider& c) { out.push_back(&c); };
    rayTree_.Overlapping(min, max, visit);
    if (active_.size() > kMaxActiveForRays) {
        RefreshMoverTree();
        moverTree_.Overlapping(min, max, visit);
        for (Collider* c : newMovers_) {
            if (RayTree::BoxesOverlap(c->rayMin_, c->rayMax_, min, max)) out.push_back(c);
        }
    } else {
        for (Collider* c : active_) {
            if (RayTree::BoxesOverlap(c->rayMin_, c->rayMax_, min, max)) out.push_back(c);
        }
    }
}

void PhysicsWorld::FindTriggerPairs() {
    current_.clear();
    touchMemoNext_.clear();
    for (Collider* t : colliders_) {
        if (!t->IsTriggerVolume() || !t->inBullet_ || !t->isShown()) continue;
        candidates_.clear();
        CollectOverlapping(t->rayMin_ - Vec3(kTriggerBoxSlack), t->rayMax_ + Vec3(kTriggerBoxSlack), candidates_);
        for (Collider* o : candidates_) {
            if (o == t || !o->inBullet_ || !o->isShown() || &o->gameObject() == &t->gameObject()) continue;
            // Two triggers see each other; keep the pair from the lower id's side only.
            if (o->IsTriggerVolume() && o->id_ < t->id_) continue;
            if (!LayersInteract(*t, *o) || !Touching(*t, *o)) continue;
            current_.push_back(t->id_ < o->id_ ? Pair{t, o, t->id_, o->id_} : Pair{o, t, o->id_, t->id_});
        }
    }
    touchMemo_.swap(touchMemoNext_);  // pairs no longer met are forgotten
    std::sort(current_.begin(), current_.end(),
              [](const Pair& x, const Pair& y) { return PairLess(x.idA, x.idB, y.idA, y.idB); });
}

void PhysicsWorld::OnPhysicsStep(Scene&, float) {
    SyncTransforms();
    // Keeps the broadphase trees balanced and moves resting bodies to its static tree.
    bt_->broadphase.calculateOverlappingPairs(&bt_->dispatcher);
    UpdateRayTree();
    FindTriggerPairs();

    entered_.clear();
    exited_.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() ||
            (i < pairs_.size() && PairLess(pairs_[i].idA, pairs_[i].idB, current_[j].idA, current_[j].idB))) {
            const Pair& gone = pairs_[i++];
            // Destroyed colliders (marked, still here until the frame ends) leave silently.
            if (gone.a->isShown() && gone.b->isShown()) exited_.push_back(gone);
        } else if (i == pairs_.size() ||
                   PairLess(current_[j].idA, current_[j].idB, pairs_[i].idA, pairs_[i].idB)) {
            entered_.push_back(current_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    pairs_.swap(current_);

    // Collected first, called now: the calls may move, disable or destroy anything.
    for (const Pair& p : exited_) Dispatch(p, false);
    for (const Pair& p : entered_) Dispatch(p, true);
    entered_.clear();
    exited_.clear();
}

void PhysicsWorld::Dispatch(const Pair& p, bool enter) {
    const char* what = enter ? "trigger enter" : "trigger exit";
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? p.a : p.b;
        Collider* other = side == 0 ? p.b : p.a;
        receivers_.clear();
        for (const auto& comp : self->gameObject().components()) receivers_.push_back(comp.get());
        for (Component* r : receivers_) {
            // An earlier call may have disabled or destroyed either side: the pair is gone then.
            if (!p.a->inWorld() || !p.b->inWorld() || !p.a->isShown() || !p.b->isShown()) return;
            if (!r->isShown()) continue;
            if (enter) {
                Guarded(r, what, [r, other] { r->OnTriggerEnter(*other); });
            } else {
                Guarded(r, what, [r, other] { r->OnTriggerExit(*other); });
            }
        }
    }
}

// --- Queries ---------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit, bool hitTriggers) {
    const Vec3 dir = Normalize(direction);
    if (dir == Vec3(0.f) || !(maxDistance > 0.f)) return false;
    const float length = std::min(maxDistance, kMaxRayLength);
    SyncIfStale();
    return RayQuery(origin, origin + dir * length, layerMask, hitTriggers, nullptr, hit);
}

bool PhysicsWorld::RayQuery(Vec3 from, Vec3 to, uint32_t layerMask, bool hitTriggers,
                            const Collider* ignore, RaycastHit& hit) {
    const Vec3 delta = to - from;
    const float length = Magnitude(delta);
    if (!(length > 0.f)) return false;
    const Vec3 dir = delta / length;
    const QueryFilter filter{layerMask, hitTriggers, ignore};

    float best = length;
    Collider* closest = nullptr;
    Vec3 closestNormal(0.f);
    auto test = [&](Collider& c, float& limit) {
        if (!c.inBullet_ || !filter.Accepts(&c)) return;
        float t = 0.f;
        Vec3 n(0.f);
        if (RayAgainst(*c.body_, from, dir, limit, t, n) && (!closest || t < limit)) {
            limit = t;
            closest = &c;
            closestNormal = n;
        }
    };
    const RaySlabs slabs(from, RaySlabs::Inverse(dir));
    rayTree_.Walk(from, slabs.inv, best, test);
    if (active_.size() > kMaxActiveForRays) {
        // Many colliders move (a flock, a level just loaded): they get a tree of their own.
        RefreshMoverTree();
        moverTree_.Walk(from, slabs.inv, best, test);
        for (Collider* c : newMovers_) {
            float t = 0.f;
            if (c->inBullet_ && slabs.Enters(c->rayMin_, c->rayMax_, best, t)) test(*c, best);
        }
    } else {
        for (Collider* c : active_) {
            float t = 0.f;
            if (c->inBullet_ && slabs.Enters(c->rayMin_, c->rayMax_, best, t)) test(*c, best);
        }
    }
    if (!closest) return false;
    hit.point = from + dir * best;
    hit.normal = closestNormal;
    hit.distance = best;
    hit.collider = closest;
    hit.object = &closest->gameObject();
    return true;
}

bool PhysicsWorld::SweepConvex(const btConvexShape& shape, Vec3 from, Vec3 to, const Collider* self,
                               uint32_t layerMask, SweepHit& hit) {
    FlushBullet();
    const btVector3 f = bullet::ToBt(from);
    const btVector3 t = bullet::ToBt(to);
    SweepCallback cb(f, t, QueryFilter{layerMask, false, self});
    const btQuaternion upright = btQuaternion::getIdentity();
    bt_->world.convexSweepTest(&shape, btTransform(upright, f), btTransform(upright, t), cb);
    if (!cb.hasHit()) return false;
    hit.fraction = cb.m_closestHitFraction;
    hit.point = bullet::FromBt(cb.m_hitPointWorld);
    hit.normal = Normalize(bullet::FromBt(cb.m_hitNormalWorld));
    hit.collider = ColliderOf(cb.m_hitCollisionObject);
    return true;
}

bool PhysicsWorld::Penetration(Collider& self, Vec3 at, uint32_t layerMask, Vec3& push) {
    if (!self.inBullet_) return false;
    FlushBullet();
    btCollisionObject& body = *self.body_;
    const btTransform saved = body.getWorldTransform();
    body.setWorldTransform(btTransform(saved.getBasis(), bullet::ToBt(at)));
    PenetrationCallback cb(&body, QueryFilter{layerMask, false, &self});
    bt_->world.contactTest(&body, cb);
    body.setWorldTransform(saved);
    if (cb.deepest >= -kPenetrationSlop) return false;
    push = cb.push;
    return true;
}

namespace {

// Overlaps of a probe shape with blocking colliders: any contact deeper than touching counts.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    explicit OverlapCallback(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(ColliderOf(proxy)); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < kTouchDistance) overlapping = true;
        return 0;
    }
    QueryFilter filter;
    bool overlapping = false;
};

}  // namespace

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, uint32_t layerMask,
                              RaycastHit& hit) {
    const Vec3 dir = Normalize(direction);
    if (dir == Vec3(0.f) || !(maxDistance > 0.f) || !(radius > 0.f)) return false;
    const float length = std::min(maxDistance, kMaxRayLength);
    SyncIfStale();
    const btSphereShape sphere(radius);
    SweepHit s;
    if (!SweepConvex(sphere, origin, origin + dir * length, nullptr, layerMask, s) || !s.collider) return false;
    hit.distance = s.fraction * length;
    hit.point = s.point;
    hit.normal = s.normal;
    hit.collider = s.collider;
    hit.object = &s.collider->gameObject();
    return true;
}

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, uint32_t layerMask) {
    if (!(radius > 0.f)) return false;
    SyncIfStale();
    FlushBullet();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bullet::ToBt(center)));
    OverlapCallback cb(QueryFilter{layerMask, false, nullptr});
    bt_->world.contactTest(&probe, cb);
    return cb.overlapping;
}

}  // namespace sq
