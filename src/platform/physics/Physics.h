#pragma once
#include <cstdint>
#include <limits>

#include "platform/math/MathTypes.h"
#include "platform/physics/RaycastHit.h"

namespace sq {

/// Queries on the current scene's physics world (Scene::Current()).
class Physics {
public:
    /// A ray cast mask that takes every layer.
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    /// No limit on a ray's length (rays are cut to 10 km).
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// PhysicsWorld::Raycast in the current scene; false when there is no current scene.
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                        bool hitTriggers = true);
    /// Same, along every layer with no length limit.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit);
    /// PhysicsWorld::SphereCast in the current scene; false when there is no current scene.
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit);
    /// PhysicsWorld::CheckSphere in the current scene; false when there is no current scene.
    static bool CheckSphere(Vec3 center, float radius, uint32_t layerMask);
};

/// Registers the physics component types (scene files and dumps know them by name).
void RegisterPhysicsTypes();

}  // namespace sq
