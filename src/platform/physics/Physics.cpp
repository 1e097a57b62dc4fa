#include "platform/physics/Physics.h"

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace sq {

// When nothing is hit, `hit` keeps its old contents, so read it only after a true result. A scene
// without a physics world gets an empty one here.
bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                      bool hitTriggers) {
    Scene* scene = Scene::Current();
    if (!scene) return false;
    return scene->GetOrAddSystem<PhysicsWorld>().Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit) {
    // Infinity passes the world's check for a positive length and is then cut to 10,000 m.
    return Raycast(origin, direction, kInfinity, kAllLayers, hit, true);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, uint32_t layerMask,
                         RaycastHit& hit) {
    Scene* scene = Scene::Current();
    if (!scene) return false;
    return scene->GetOrAddSystem<PhysicsWorld>().SphereCast(origin, radius, direction, maxDistance, layerMask, hit);
}

bool Physics::CheckSphere(Vec3 center, float radius, uint32_t layerMask) {
    Scene* scene = Scene::Current();
    if (!scene) return false;
    return scene->GetOrAddSystem<PhysicsWorld>().CheckSphere(center, radius, layerMask);
}

void RegisterPhysicsTypes() {
    TypeRegistry::Ensure<BoxCollider>();
    TypeRegistry::Ensure<SphereCollider>();
    TypeRegistry::Ensure<CapsuleCollider>();
    TypeRegistry::Ensure<MeshCollider>();
    TypeRegistry::Ensure<CharacterController>();
    TypeRegistry::Ensure<RigidBody>();
}

}  // namespace sq
