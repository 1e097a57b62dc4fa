#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace sq {
namespace {

// Degrees in a full and in a half turn.
constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;

// A cross product of unit vectors shorter than this (sin of the angle between them) means they
// are parallel: the side axis it would give is noise.
constexpr float kParallelSin = 1e-6f;

// Unit vectors whose dot product is within this of -1 are treated as opposite: the half-way
// quaternion would be built from rounding noise (about 0.08 degrees of 180).
constexpr float kOppositeCos = 1e-6f;

// cos(pitch) below this counts as straight up or down when reading Euler angles. Float
// quaternions give matrix entries good to ~1e-7, so yaw and roll read from smaller values would be
// noise; snapping costs at most ~0.02 degrees of pitch.
constexpr double kGimbalCos = 3e-4;

// Euler angles this close below 360 read back as 0, so a rotation meant as 0 degrees does not
// come back as 359.9999 from float noise.
constexpr float kEulerWrapSnapDegrees = 1e-4f;

// Approximately: relative tolerance, and the absolute floor that keeps it useful near zero.
constexpr float kApproxRelative = 1e-6f;
constexpr float kApproxAbsolute = 1e-6f;

// Into [0, 360), with -0 and float noise just below 360 turned into 0.
float WrapEuler(double degrees) {
    double wrapped = std::fmod(degrees, static_cast<double>(kFullTurn));
    if (wrapped < 0.0) wrapped += kFullTurn;
    const float result = static_cast<float>(wrapped);
    if (result >= kFullTurn - kEulerWrapSnapDegrees) return 0.0f;
    return result + 0.0f;
}

// A unit vector perpendicular to unit v: world up made perpendicular to v, or +X made
// perpendicular when v is vertical. Gives the half turn of FromToRotation a natural axis.
Vec3 PerpendicularAxis(Vec3 v) {
    Vec3 axis = kVecUp - v * glm::dot(v, kVecUp);
    if (glm::length(axis) < kParallelSin) axis = kVecRight - v * glm::dot(v, kVecRight);
    return glm::normalize(axis);
}

// LookRotation(forward, world up), built as yaw * pitch straight from half-angle pairs instead of
// through a basis matrix: three square roots (the first two side by side; one for a level
// forward) and no branches of a matrix conversion; forward need not be unit. The pair (cos a/2, sin a/2) is (1 + cos a, sin a)
// scaled, or (sin a, 1 - cos a) scaled where cos a < 0 (the first pair loses its digits near a
// half turn). The sign is the one a matrix conversion gives: the largest component positive.
Quat LookRotationWorldUp(Vec3 f) {
    const float level = std::sqrt(f.x * f.x + f.z * f.z);  // length * cos pitch
    // Yaw (cos, sin of half), unscaled: cos yaw = f.z / level, sin yaw = f.x / level. Both
    // half-angle pairs are made and one is picked: a flock heads every way, and a branch on the
    // choice would guess wrong half the time.
    const bool back = f.z < 0.0f;
    const float rest = level - f.z;
    const float yawC = back ? std::fabs(f.x) : level + f.z;
    const float yawS = back ? (f.x < 0.0f ? -rest : rest) : f.x;
    if (f.y == 0.0f) {
        // Level (a walker's or a flyer's heading): no pitch, so one square root. The length is
        // the level one here, to the bit, and the sign is picked without a branch as well.
        if (!(level > kNormalizeEpsilon)) return kQuatIdentity;
        const float scale = 1.0f / std::sqrt(yawC * yawC + yawS * yawS);
        const float w = yawC * scale;
        const float y = yawS * scale;
        // w >= 0 and x = z = 0: the sign flips when y leads and is negative.
        const bool flip = -y > w;
        return Quat{flip ? -w : w, flip ? -0.0f : 0.0f, flip ? -y : y, flip ? -0.0f : 0.0f};
    }
    const float length = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
    if (!(length > kNormalizeEpsilon)) return kQuatIdentity;  // as Normalize gives zero
    if (level < kParallelSin * length) return FromToRotation(kVecForward, f);
    // Pitch (cos, sin of half), unscaled: cos pitch = level / length >= 0, sin pitch = -f.y / length.
    const float pitchC = length + level;
    const float pitchS = -f.y;
    // In double: the product of the two squared lengths goes as length^4.
    const float scale = static_cast<float>(
        1.0 / std::sqrt(static_cast<double>(yawC * yawC + yawS * yawS) *
                        static_cast<double>(pitchC * pitchC + pitchS * pitchS)));
    // (yawC, 0, yawS, 0) * (pitchC, pitchS, 0, 0).
    Quat q{yawC * pitchC * scale, yawC * pitchS * scale, yawS * pitchC * scale, -yawS * pitchS * scale};
    // w >= 0 here; a larger x, y or z sets the sign instead.
    const float ax = std::fabs(q.x), ay = std::fabs(q.y), az = std::fabs(q.z);
    const float big = std::max(ax, std::max(ay, az));
    if (big > q.w) {
        const float lead = big == ax ? q.x : big == ay ? q.y : q.z;
        if (lead < 0.0f) q = Quat{-q.w, -q.x, -q.y, -q.z};
    }
    return q;
}

}  // namespace

// ---- Vectors ----

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
    const Vec3 n = Normalize(normal);
    return v - n * glm::dot(v, n);
}

float Angle(Vec3 a, Vec3 b) {
    const Vec3 na = Normalize(a);
    const Vec3 nb = Normalize(b);
    if (na == Vec3{0.0f} || nb == Vec3{0.0f}) return 0.0f;
    // atan2 of sin and cos stays accurate near 0 and 180, where acos(dot) does not.
    return glm::degrees(std::atan2(glm::length(glm::cross(na, nb)), glm::dot(na, nb)));
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const float angle = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 delta = target - current;
    const float length = glm::length(delta);
    if (length <= maxDistance || length == 0.0f) return target;
    return current + delta / length * maxDistance;
}

// ---- Scalars ----

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

float DeltaAngle(float a, float b) {
    const float delta = Repeat(b - a, kFullTurn);
    return delta > kHalfTurn ? delta - kFullTurn : delta;
}

float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can land exactly on length (t a hair below 0) or a hair below 0.
    if (wrapped >= length || wrapped < 0.0f) return 0.0f;
    return wrapped;
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return length - std::fabs(Repeat(t, length * 2.0f) - length);
}

bool Approximately(float a, float b) {
    const float tolerance =
        std::max(kApproxRelative * std::max(std::fabs(a), std::fabs(b)), kApproxAbsolute);
    return std::fabs(a - b) <= tolerance;
}

// ---- Rotations ----

Quat AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = Normalize(axis);
    if (n == Vec3{0.0f}) return kQuatIdentity;
    return glm::angleAxis(glm::radians(degrees), n);
}

Quat FromEuler(Vec3 degrees) {
    return AngleAxis(degrees.y, kVecUp) * AngleAxis(degrees.x, kVecRight) *
           AngleAxis(degrees.z, kVecForward);
}

Vec3 ToEuler(Quat q) {
    // Work in double: the entries near the poles are small differences of products.
    double w = q.w, x = q.x, y = q.y, z = q.z;
    const double norm = std::sqrt(w * w + x * x + y * y + z * z);
    if (norm == 0.0) return Vec3{0.0f};
    w /= norm;
    x /= norm;
    y /= norm;
    z /= norm;

    // Entries of the rotation matrix R = Ry(yaw) Rx(pitch) Rz(roll), row then column.
    const double r00 = 1.0 - 2.0 * (y * y + z * z);
    const double r02 = 2.0 * (x * z + w * y);
    const double r10 = 2.0 * (x * y + w * z);
    const double r11 = 1.0 - 2.0 * (x * x + z * z);
    const double r12 = 2.0 * (y * z - w * x);
    const double r20 = 2.0 * (x * z - w * y);
    const double r22 = 1.0 - 2.0 * (x * x + y * y);

    // Forward (column 2) is (cos p sin y, -sin p, cos p cos y). atan2 against the horizontal
    // length keeps pitch accurate near the poles and picks the branch |pitch| <= 90.
    const double cosPitch = std::hypot(r02, r22);
    const double pitch = std::atan2(-r12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > kGimbalCos) {
        yaw = std::atan2(r02, r22);
        // Right.y = sin r cos p, up.y = cos r cos p.
        roll = std::atan2(r10, r11);
    } else {
        // Straight up or down yaw and roll turn about the same line; with roll 0 the right axis
        // (column 0) is horizontal: (cos y, 0, -sin y).
        yaw = std::atan2(-r20, r00);
    }
    const double toDegrees = 180.0 / glm::pi<double>();
    return {WrapEuler(pitch * toDegrees), WrapEuler(yaw * toDegrees), WrapEuler(roll * toDegrees)};
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = Normalize(from);
    const Vec3 b = Normalize(to);
    if (a == Vec3{0.0f} || b == Vec3{0.0f}) return kQuatIdentity;
    const float cosAngle = glm::dot(a, b);
    if (cosAngle < -1.0f + kOppositeCos) {
        return glm::angleAxis(glm::pi<float>(), PerpendicularAxis(a));
    }
    // The half-way quaternion: (1 + cos, a x b) normalised is the turn by the angle about a x b.
    return glm::normalize(Quat{1.0f + cosAngle, glm::cross(a, b)});
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (up.x == 0.0f && up.z == 0.0f && up.y > kNormalizeEpsilon) return LookRotationWorldUp(forward);
    const Vec3 f = Normalize(forward);
    if (f == Vec3{0.0f}) return kQuatIdentity;
    const Vec3 side = glm::cross(Normalize(up), f);
    const float sideLength = glm::length(side);
    if (sideLength < kParallelSin) return FromToRotation(kVecForward, f);
    const Vec3 right = side / sideLength;
    const Vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quat FaceDirection(Quat current, Vec3 dir) {
    const Vec3 d = Normalize(dir);
    if (d == Vec3{0.0f}) return current;
    if (glm::length(glm::cross(kVecUp, d)) < kParallelSin) {
        return glm::normalize(FromToRotation(Rotate(current, kVecForward), d) * current);
    }
    return LookRotation(d, kVecUp);
}

Quat Slerp(Quat a, Quat b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle == 0.0f) return to;
    const float t = std::min(1.0f, maxDegrees / angle);
    // Unclamped on purpose so that a negative step turns away.
    return glm::normalize(glm::slerp(from, to, t));
}

float AngleBetween(Quat a, Quat b) {
    // The turn from a to b; atan2 of its sine and cosine halves is exact also for tiny angles.
    const Quat d = glm::conjugate(a) * b;
    const float half = std::atan2(glm::length(Vec3{d.x, d.y, d.z}), std::fabs(d.w));
    return glm::degrees(2.0f * half);
}

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(glm::normalize(rotation));
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

void Decompose(const Mat4& m, Vec3& position, Quat& rotation, Vec3& scale) {
    position = Vec3(m[3]);
    Vec3 axisX{m[0]};
    const Vec3 axisY{m[1]};
    const Vec3 axisZ{m[2]};
    scale = {glm::length(axisX), glm::length(axisY), glm::length(axisZ)};
    // A mirror cannot be a rotation: put it into the x scale.
    if (glm::dot(glm::cross(axisX, axisY), axisZ) < 0.0f) {
        scale.x = -scale.x;
        axisX = -axisX;
    }
    // Rebuild forward and up from the other axes where one has zero scale.
    Vec3 forward = Normalize(axisZ);
    if (forward == Vec3{0.0f}) forward = Normalize(glm::cross(axisX, axisY));
    Vec3 up = Normalize(axisY);
    if (up == Vec3{0.0f}) up = Normalize(glm::cross(axisZ, axisX));
    if (forward == Vec3{0.0f} && up == Vec3{0.0f}) {
        rotation = FromToRotation(kVecRight, axisX);
    } else if (forward == Vec3{0.0f}) {
        rotation = FromToRotation(kVecUp, up);
    } else {
        rotation = LookRotation(forward, up);
    }
}

// ---- Cameras ----

Mat4 PerspectiveLH(float fovYDegrees, float aspect, float zNear, float zFar) {
    if (!(fovYDegrees > 0.0f && fovYDegrees < kHalfTurn && aspect > 0.0f && zNear > 0.0f &&
          zFar > zNear)) {
        return Mat4{1.0f};
    }
    // Clip w = view z, so the divide maps z = near to -1 and z = far to +1.
    const float focal = 1.0f / std::tan(glm::radians(fovYDegrees) * 0.5f);
    Mat4 m{0.0f};
    m[0][0] = focal / aspect;
    m[1][1] = focal;
    m[2][2] = (zFar + zNear) / (zFar - zNear);
    m[2][3] = 1.0f;
    m[3][2] = -2.0f * zFar * zNear / (zFar - zNear);
    return m;
}

Mat4 OrthoLH(float halfHeight, float aspect, float zNear, float zFar) {
    if (!(halfHeight > 0.0f && aspect > 0.0f && zNear != zFar)) return Mat4{1.0f};
    Mat4 m{1.0f};
    m[0][0] = 1.0f / (halfHeight * aspect);
    m[1][1] = 1.0f / halfHeight;
    m[2][2] = 2.0f / (zFar - zNear);
    m[3][2] = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Mat4 ViewMatrix(Vec3 position, Quat rotation) {
    // Inverse of TRS(position, rotation, 1): undo the translation, then the rotation.
    const Quat inverse = glm::conjugate(glm::normalize(rotation));
    Mat4 m = glm::mat4_cast(inverse);
    m[3] = Vec4(-(inverse * position), 1.0f);
    return m;
}

std::array<Plane, 6> FrustumPlanes(const Mat4& viewProjection) {
    // Gribb & Hartmann: a point is inside when -w <= x, y, z <= w in clip space, so each plane
    // is the last row of the matrix plus or minus one of the others.
    const Mat4 rows = glm::transpose(viewProjection);
    const auto plane = [](Vec4 v) { return Plane{Vec3(v), v.w}; };
    return {plane(rows[3] + rows[0]), plane(rows[3] - rows[0]), plane(rows[3] + rows[1]),
            plane(rows[3] - rows[1]), plane(rows[3] + rows[2]), plane(rows[3] - rows[2])};
}

bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // The corner furthest along the normal: if even that is outside, the whole box is.
        const float reach = glm::dot(glm::abs(p.normal), bounds.extents);
        if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace sq
