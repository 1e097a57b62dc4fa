#pragma once
// The engine's math layer on glm.
//
// Coordinates: Y up, Z forward, X right (left-handed). Angles are degrees unless a name says
// radians. Euler angles (x, y, z) = (pitch, yaw, roll): rotation = yaw * pitch * roll, each an
// angle-axis turn about the world axis. Positive yaw turns +Z towards +X, positive pitch tilts
// +Z down (towards -Y), positive roll turns +X towards +Y.
//
// Clip space: PerspectiveLH and OrthoLH are the one place that converts our left-handed view
// space (camera at the origin looking along +Z, Y up, X right) to GL clip space (x, y, z in
// [-1, 1] after the divide, z = -1 at the near plane). GL's normalised device space is itself
// left-handed with +Z into the screen, so no axis is flipped: view +X is screen right, view +Y
// is screen up. ViewMatrix gives world -> view; projection * view is what FrustumPlanes expects.

#include <array>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/MathPrint.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"

namespace sq {

// Vectors this short or shorter normalise to zero (scene units).
constexpr float kNormalizeEpsilon = 0.00001f;

// ---- Vectors ----

// v / |v|, or the zero vector when |v| <= kNormalizeEpsilon.
inline Vec3 Normalize(Vec3 v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : Vec3{0.0f};
}
// v / |v|, or the zero vector when |v| <= kNormalizeEpsilon.
inline Vec2 Normalize(Vec2 v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : Vec2{0.0f};
}
// |v|.
inline float Magnitude(Vec3 v) { return glm::length(v); }
// |v|.
inline float Magnitude(Vec2 v) { return glm::length(v); }
// |v|^2.
inline float SqrMagnitude(Vec3 v) { return glm::dot(v, v); }
// |a - b|.
inline float Distance(Vec3 a, Vec3 b) { return glm::distance(a, b); }
// |a - b|.
inline float Distance(Vec2 a, Vec2 b) { return glm::distance(a, b); }
// v without its component along normal (need not be unit); v itself for a zero normal.
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);
// Unsigned angle between a and b in degrees, 0..180; 0 if either normalises to zero.
float Angle(Vec3 a, Vec3 b);
// Angle from `from` to `to`, negative when the turn runs clockwise about axis; a positive turn
// about kVecUp takes +Z towards +X, as AngleAxis does.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
// a + (b - a) * t, t clamped to 0..1.
Vec3 Lerp(Vec3 a, Vec3 b, float t);
// a + (b - a) * t, t clamped to 0..1.
Vec2 Lerp(Vec2 a, Vec2 b, float t);
// current moved towards target by at most maxDistance, never past it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
// m applied to the point p (w = 1, no perspective divide).
inline Vec3 TransformPoint(const Mat4& m, Vec3 p) { return Vec3(m * Vec4(p, 1.0f)); }
// m applied to the direction v (w = 0: no translation).
inline Vec3 TransformVector(const Mat4& m, Vec3 v) { return Vec3(m * Vec4(v, 0.0f)); }

// ---- Scalars ----

// value limited to [min, max].
inline float Clamp(float value, float min, float max) {
    // Not std::clamp: its precondition min <= max is undefined behaviour when broken.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
// value limited to [0, 1].
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
// a + (b - a) * t, t clamped to 0..1.
float Lerp(float a, float b, float t);
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
// current moved towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
// Shortest turn from angle a to angle b in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
// t wrapped into [0, length); 0 when length <= 0.
float Repeat(float t, float length);
// t bounced back and forth over [0, length]; 0 when length <= 0.
float PingPong(float t, float length);
// True when a and b differ by at most a millionth of the larger one (or 1e-6 near zero).
bool Approximately(float a, float b);

// ---- Rotations ----

// The rotation of the Euler angles (pitch, yaw, roll) in degrees: yaw * pitch * roll.
Quat FromEuler(Vec3 degrees);
// Euler angles of q, each in [0, 360), pitch in [0, 90] or [270, 360); at pitch 90 or 270 the
// whole turn about the vertical is yaw and roll is 0.
Vec3 ToEuler(Quat q);
// A turn of degrees about axis (normalised); identity for a zero axis.
Quat AngleAxis(float degrees, Vec3 axis);
// The rotation with +Z along forward and +Y as close to up as possible. Identity for a zero
// forward; when forward is parallel to up (or up is zero), the shortest turn from +Z.
Quat LookRotation(Vec3 forward, Vec3 up = kVecUp);
// current turned to face dir with world up as up; current itself for a zero dir; for dir
// straight up or down, forward is turned the shortest way from where it points.
Quat FaceDirection(Quat current, Vec3 dir);
// The shortest turn taking the direction from onto to; identity if either is zero. Opposite
// directions turn half way about world up (about +X when they are vertical).
Quat FromToRotation(Vec3 from, Vec3 to);
// Spherical interpolation along the shorter arc, t clamped to 0..1.
Quat Slerp(Quat a, Quat b, float t);
// from turned towards to by at most maxDegrees (negative turns away); to itself once reached.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
// Angle in degrees of the smallest turn taking a to b, 0..180.
float AngleBetween(Quat a, Quat b);
// v rotated by q.
inline Vec3 Rotate(Quat q, Vec3 v) { return q * v; }
// Translation * rotation * scale.
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
// Splits an affine matrix back into position, rotation and scale (shear is dropped). A mirroring
// matrix gets a negative x scale; a zero scale axis leaves the rotation from the other two.
void Decompose(const Mat4& m, Vec3& position, Quat& rotation, Vec3& scale);

// ---- Cameras ----

// Perspective projection from left-handed view space to GL clip space; vertical field of view
// in degrees. Identity unless 0 < fovYDegrees < 180, aspect > 0 and 0 < zNear < zFar.
Mat4 PerspectiveLH(float fovYDegrees, float aspect, float zNear, float zFar);
// Orthographic projection from left-handed view space to GL clip space; halfHeight is half the
// visible height in scene units. Identity unless halfHeight > 0, aspect > 0 and zNear != zFar.
Mat4 OrthoLH(float halfHeight, float aspect, float zNear, float zFar);
// World -> view for a camera at position with rotation: view axes are the camera's local axes.
Mat4 ViewMatrix(Vec3 position, Quat rotation);
// The six planes of the frustum of a projection * view matrix, in the order left, right,
// bottom, top, near, far; normals point inwards (inside is the positive side of all six).
std::array<Plane, 6> FrustumPlanes(const Mat4& viewProjection);
// True when the box is inside or crosses the planes: false only when it lies wholly on the
// negative side of one of them (so a few boxes near frustum corners pass without being inside).
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);

}  // namespace sq
