#pragma once
// The scene's collision world on Bullet: every shown collider, the layer collision matrix,
// trigger overlaps per physics step, ray casts, and the sweeps behind the character controller.
//
// Colliders follow their objects' transforms. A collider whose transform (or a parent's) or shape
// changed goes on a list; each physics step, ray cast and controller move first syncs the Bullet
// poses of the colliders on that list, so something moved this frame is seen at once, and a
// query with nothing moved costs no sync at all. A QueryBatch still fixes what a run of queries
// sees: the world as it was when the batch began.
//
// Rays and the search for what touches a trigger use a compact tree of the colliders that have
// stopped moving (rebuilt at most every half second) plus the ones that changed lately (one by
// one when few, else in a tree of their own refitted as they move); sweeps and contacts use
// Bullet's own, whose boxes are brought up to date only when one of those runs.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/RayTree.h"
#include "platform/physics/RaycastHit.h"

class btConvexShape;

namespace sq {

class Collider;
class Component;
class Scene;
class SceneObject;

class PhysicsWorld : public SceneSystem {
public:
    /// Layers come from SceneObject::layer(), 0..31.
    static constexpr int kLayerCount = 32;
    /// A ray cast mask that takes every layer.
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& scene() const { return *scene_; }

    // --- Layers ---
    /// Whether colliders on layers a and b interact (block and trigger); all pairs do by default.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    /// Bit i set when layer i interacts with `layer`.
    uint32_t CollisionMask(int layer) const;
    /// The layer an object's colliders use (its layer; out-of-range values count as layer 0).
    static int LayerOf(const SceneObject& object);

    // --- Queries ---
    /// Closest collider along the ray within maxDistance whose layer is in layerMask (triggers
    /// only when hitTriggers). The direction is normalised here; a zero one hits nothing.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                 bool hitTriggers = true);
    /// Closest blocking collider (no triggers) in layerMask met by a sphere of `radius` swept
    /// from `origin` along `direction` for up to maxDistance. `hit.distance` is how far the
    /// sphere's centre travelled before touching it, `hit.point` the point of contact. A
    /// collider the sphere already overlaps at the origin is not reported.
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, uint32_t layerMask,
                    RaycastHit& hit);
    /// Whether a sphere of `radius` at `center` overlaps a blocking collider (no triggers) in
    /// layerMask.
    bool CheckSphere(Vec3 center, float radius, uint32_t layerMask);
    /// Brings the Bullet pose and shape of every collider changed since the last sync up to date
    /// with its object and fields.
    void SyncTransforms();

    /// While one is alive, queries skip their own sync: it syncs once when made. For many ray
    /// casts in a row that must all see the same world (moving a collider inside the batch needs
    /// a SyncTransforms call to be seen).
    class QueryBatch {
    public:
        explicit QueryBatch(PhysicsWorld& world);
        ~QueryBatch();
        QueryBatch(const QueryBatch&) = delete;
        QueryBatch& operator=(const QueryBatch&) = delete;

    private:
        PhysicsWorld& world_;
    };

    /// Colliders currently in the world.
    size_t colliderCount() const { return colliders_.size(); }
    /// Trigger pairs touching as of the last physics step.
    size_t triggerPairCount() const { return pairs_.size(); }

    /// Syncs, then runs the trigger enter and exit calls of this step.
    void OnPhysicsStep(Scene& scene, float dt) override;

private:
    friend class Collider;
    friend class CharacterController;
    struct Bullet;

    /// A touching pair with at least one trigger; `a` has the lower collider id.
    struct Pair {
        Collider* a;
        Collider* b;
        uint64_t idA;
        uint64_t idB;
    };
    /// Closest hit of a shape sweep.
    struct SweepHit {
        float fraction = 1.f;
        Vec3 point{0.f};
        Vec3 normal{0.f};
        Collider* collider = nullptr;
    };

    void Add(Collider& c);
    void Remove(Collider& c);
    /// Puts a collider on the list of those to sync (its transform or shape changed).
    void MarkChanged(Collider& c);
    void DropChanged(Collider& c);
    /// Takes the body out of Bullet (its shape is about to change).
    void DetachBody(Collider& c);
    /// Updates one collider's Bullet shape, pose and bounds from its object.
    void SyncCollider(Collider& c);
    /// The same from the collider's pose cache, just refreshed (see Collider::RefreshPose).
    void SyncFromPose(Collider& c, bool chainChanged);
    void SyncIfStale();
    /// Takes a changed collider out of the ray tree into the active list.
    void MarkActive(Collider& c);
    void DropActive(Collider& c);
    /// Takes a collider out of the mover tree.
    void DropMover(Collider& c);
    /// Takes a collider off the list of Bullet boxes to update.
    void DropStale(Collider& c);
    /// Hands Bullet the boxes of colliders synced since its last update (before any Bullet query).
    void FlushBullet();
    /// Rebuilds or refits the mover tree to the active colliders' current boxes, when needed.
    void RefreshMoverTree();
    /// Moves colliders that stopped changing into a rebuilt ray tree, when due.
    void UpdateRayTree();

    /// Appends the colliders whose boxes (as of their last sync) overlap min..max.
    void CollectOverlapping(Vec3 min, Vec3 max, std::vector<Collider*>& out);
    bool LayersInteract(const Collider& a, const Collider& b) const;
    bool Touching(Collider& a, Collider& b);
    void FindTriggerPairs();
    void Dispatch(const Pair& p, bool enter);

    /// Ray cast with a collider to ignore (the controller's own capsule).
    bool RayQuery(Vec3 from, Vec3 to, uint32_t layerMask, bool hitTriggers, const Collider* ignore,
                  RaycastHit& hit);
    /// Closest blocking collider (no triggers, not `self`) in layerMask along the sweep of shape.
    bool SweepConvex(const btConvexShape& shape, Vec3 from, Vec3 to, const Collider* self,
                     uint32_t layerMask, SweepHit& hit);
    /// Deepest overlap of `self` placed with its centre at `at` against blocking colliders in
    /// layerMask; `push` moves it out. False when it overlaps nothing deeper than the slop.
    bool Penetration(Collider& self, Vec3 at, uint32_t layerMask, Vec3& push);

    Scene* scene_;
    std::unique_ptr<Bullet> bt_;
    std::vector<Collider*> colliders_;
    std::vector<Pair> pairs_;     // touching as of the last step, sorted by ids
    std::vector<Pair> current_;   // scratch: this step's pairs
    /// A pair's last touch test, good while neither collider has been synced since.
    struct TouchMemo {
        uint64_t idA, idB, syncsA, syncsB;
        bool touching;
    };
    // Touch tests of the pairs met at the last step and at this one (a trigger lying on the
    // terrain's mesh is tested once, not at every step while both stay put).
    std::unordered_map<uint64_t, TouchMemo> touchMemo_, touchMemoNext_;
    std::vector<Pair> entered_;   // scratch
    std::vector<Pair> exited_;    // scratch
    std::vector<Collider*> candidates_;  // scratch: colliders near one trigger
    std::vector<Component*> receivers_;  // scratch: components of one object
    RayTree rayTree_;                    // settled colliders
    std::vector<Collider*> active_;      // colliders changed lately (not in rayTree_)
    RayTree moverTree_;                  // active_ as of its last build, while there are many
    std::vector<Collider*> bulletStale_;  // synced colliders whose Bullet box is out of date
    std::vector<Collider*> changed_;     // colliders whose transform or shape changed since their sync
    std::vector<Collider*> newMovers_;   // active colliders that joined since moverTree_ was built
    bool moverTreeBuilt_ = false;
    bool moversMoved_ = false;           // active colliders synced since moverTree_ was fitted
    std::vector<RayTree::Item> treeItems_;  // scratch: ray tree build
    std::vector<uint32_t> treeSlots_;       // scratch: ray tree build
    int stepsSinceTreeBuild_ = 0;
    uint32_t layerMasks_[kLayerCount];
    uint64_t nextId_ = 1;
    int batchDepth_ = 0;
};

}  // namespace sq
