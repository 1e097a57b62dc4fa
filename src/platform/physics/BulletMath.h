#pragma once
// Conversions between the engine's glm types and Bullet's (internal to the physics folder).
// Both sides hold plain coordinates, so no axis is flipped: Bullet never looks at handedness.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math/MathTypes.h"

namespace sq::bullet {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform MakeTransform(Quat rotation, Vec3 origin) {
    return btTransform(ToBt(rotation), ToBt(origin));
}

}  // namespace sq::bullet
