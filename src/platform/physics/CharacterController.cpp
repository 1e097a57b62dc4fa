#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsShapes.h"
#include "platform/physics/PhysicsWorld.h"

// How a move goes: push out of anything the capsule was left overlapping (a platform moved into
// it); sweep up for the upward part of the move; slide the horizontal part along what it meets;
// sweep down by the downward part, probing a little further for ground. Every leg is a
// continuous sweep of the capsule that stops skinWidth short of what it hits, so no displacement
// is too large. When that move was blocked sideways and the controller was grounded, it is tried
// again risen by stepOffset (if there is room above), and that try is kept only when it lands
// on walkable ground higher than the feet by at most stepOffset: a ledge was climbed. Landing on
// something steeper (a steep slope) or higher (the round foot resting on a tall ledge's edge)
// keeps the plain move.

namespace sq {
namespace {

// Displacements shorter than this are not swept (metres): below Bullet's contact tolerance.
constexpr float kMinMoveDistance = 0.00001f;
// The gap kept to surfaces never goes below this (metres): Bullet's sweeps resolve contact to
// 1 mm, and starting a sweep right at a surface can lose its normal.
constexpr float kMinSkinWidth = 0.002f;
// Sliding legs per move: enough for a wall, a corner and a slope in one move.
constexpr int kMaxSlideIterations = 4;
// Passes pushing the capsule out of overlaps at the start of a move.
constexpr int kMaxDepenetrationPasses = 4;
// Ground this far below the capsule (beyond the skin, metres) still counts as touched, so a
// move with no downward part on flat ground reports grounded.
constexpr float kGroundProbeDistance = 0.01f;
// Slack on the slope test (cosine): a slope of exactly slopeLimit is walkable.
constexpr float kSlopeCosTolerance = 0.0001f;
// A hit whose normal points down more steeply than this (y component) is a ceiling.
constexpr float kCeilingNormalY = -0.7f;
// Edge test: at a ledge Bullet's normal points from the edge to the capsule and reads as
// steep. What counts is the face beyond the edge, probed by a short ray this far past the
// contact (metres) from this high above it (metres); together they tell a ledge from a slope
// steeper than 84 degrees.
constexpr float kEdgeProbeInset = 0.01f;
constexpr float kEdgeProbeHeight = 0.1f;
// Ending this much higher (metres) than the move began counts as having climbed; a support this
// much higher than stepOffset above the feet is out of a step's reach.
constexpr float kClimbTolerance = 0.001f;
// The skin is kept along the hit normal: a grazing approach backs off skin / cos(angle) along the
// motion, up to this many skins (below this cosine the move simply stops and then slides).
constexpr float kMinApproachCos = 0.1f;

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

struct CharacterController::Mover {
    using SweepHit = PhysicsWorld::SweepHit;

    PhysicsWorld& world;
    const btConvexShape& capsule;
    CharacterController& self;
    uint32_t mask;
    float skin;
    float cosSlope;
    float halfHeight;  // capsule centre to its lowest point

    struct Outcome {
        Vec3 position;
        CollisionFlags flags;
        float rise;             // how far it rose first
        bool walkableSupport;   // ended on walkable ground
        float supportHeight;    // height of the contact below it (-infinity when none)
    };

    bool Walkable(Vec3 normal) const { return normal.y >= cosSlope - kSlopeCosTolerance; }

    // How far along dir (unit) to go towards a hit `distance` away so as to stay skin off its
    // surface; never less than `least` (0: never back off along the move).
    float Travel(Vec3 dir, float distance, const SweepHit& hit, float least = 0.f) const {
        const float cosIn = std::max(-glm::dot(dir, hit.normal), kMinApproachCos);
        return std::max(distance - skin / cosIn, least);
    }

    // Sweeps from pos along delta and moves pos up to skin short of the first blocking hit. The
    // sweep looks one skin further, so a free move cannot end inside the skin either.
    bool Sweep(Vec3& pos, Vec3 delta, SweepHit& hit) const {
        const float len = Magnitude(delta);
        if (len <= kMinMoveDistance) return false;
        const Vec3 dir = delta / len;
        const float probe = len + skin;
        if (!world.SweepConvex(capsule, pos, pos + dir * probe, &self, mask, hit)) {
            pos += delta;
            return false;
        }
        pos += dir * std::min(len, Travel(dir, hit.fraction * probe, hit));
        return true;
    }

    // A support hit is walkable when its normal is, or when it is a ledge's edge whose top is.
    bool WalkableSupport(const SweepHit& hit, Vec3 capsuleCenter) const {
        if (Walkable(hit.normal)) return true;
        if (hit.normal.y <= 0.f) return false;
        const Vec3 away = Normalize(Vec3(hit.point.x - capsuleCenter.x, 0.f, hit.point.z - capsuleCenter.z));
        if (away == Vec3(0.f)) return false;
        const Vec3 from = hit.point + away * kEdgeProbeInset + kVecUp * kEdgeProbeHeight;
        RaycastHit top;
        if (!world.RayQuery(from, from - kVecUp * (2.f * kEdgeProbeHeight), mask, false, &self, top)) return false;
        return Walkable(top.normal);
    }

    Vec3 PushOut(Vec3 pos) const {
        for (int pass = 0; pass < kMaxDepenetrationPasses; ++pass) {
            Vec3 push(0.f);
            if (!world.Penetration(self, pos, mask, push)) break;
            pos += push;
        }
        return pos;
    }

    // The sideways part of a move, with an optional rise first, then the way down.
    Outcome Across(Vec3 pos, Vec3 horizontal, float fall, float step) const {
        CollisionFlags flags = CollisionFlags::None;
        SweepHit hit;

        float rise = 0.f;
        if (step > 0.f) {
            Vec3 raised = pos;
            // Blocked above: the step-up fails and the move runs at the current height.
            if (!Sweep(raised, kVecUp * step, hit)) {
                rise = step;
                pos = raised;
            }
        }

        Vec3 remaining = horizontal;
        for (int i = 0; i < kMaxSlideIterations; ++i) {
            const Vec3 before = pos;
            if (!Sweep(pos, remaining, hit)) break;
            const Vec3 rest = remaining - (pos - before);
            Vec3 n = hit.normal;
            if (!Walkable(n)) {
                // A wall (or a slope too steep): slide along it, never up it.
                flags = flags | (n.y <= kCeilingNormalY ? CollisionFlags::Above : CollisionFlags::Sides);
                n = Normalize(Vec3(n.x, 0.f, n.z));
                if (n == Vec3(0.f)) break;
            }
            remaining = rest - n * glm::dot(rest, n);
            // Never turn back against the requested direction (corners would jitter).
            if (glm::dot(remaining, horizontal) <= 0.f) break;
        }

        // Down by the rise plus the fall, probing a little further for the ground under us.
        Vec3 down = -kVecUp * (rise + fall);
        bool walkableSupport = false;
        float supportHeight = -INFINITY;
        for (int i = 0; i < kMaxSlideIterations; ++i) {
            const float len = Magnitude(down);
            const Vec3 dir = len > kMinMoveDistance ? down / len : -kVecUp;
            const float probe = len + skin + kGroundProbeDistance;
            if (!world.SweepConvex(capsule, pos, pos + dir * probe, &self, mask, hit)) {
                pos += down;
                break;
            }
            const float distance = hit.fraction * probe;
            // On standing ground the gap is restored too (it can shrink while the round foot
            // rides over an edge): back up by at most a skin.
            const float travel = std::min(Travel(dir, distance, hit, Walkable(hit.normal) ? -skin : 0.f), len);
            pos += dir * travel;
            supportHeight = hit.point.y;
            if (WalkableSupport(hit, pos)) {
                flags = flags | CollisionFlags::Below;
                walkableSupport = true;
                break;
            }
            // Too steep to stand on: slide down along it.
            flags = flags | CollisionFlags::Sides;
            const Vec3 rest = dir * (len - travel);
            down = rest - hit.normal * glm::dot(rest, hit.normal);
            if (down.y >= 0.f || Magnitude(down) <= kMinMoveDistance) break;
        }
        return {pos, flags, rise, walkableSupport, supportHeight};
    }

    // A risen try climbed a ledge: it stands on walkable ground above the feet, within a step.
    bool ClimbedLedge(const Outcome& o, Vec3 start, float step) const {
        const float feet = start.y - halfHeight;
        return o.rise > 0.f && o.walkableSupport && o.supportHeight > feet + kClimbTolerance &&
               o.supportHeight <= feet + step + kClimbTolerance;
    }
};

void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
    t.Field("radius", &CharacterController::radius_)
        .Field("height", &CharacterController::height_)
        .Field("center", &CharacterController::center_)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Validate([](const CharacterController& c) -> std::optional<std::string> {
            if (c.radius_ <= 0.f || c.height_ < 0.f) {
                return "CharacterController needs a radius above 0 and a height of at least 0";
            }
            if (c.stepOffset < 0.f || c.skinWidth < 0.f) {
                return "CharacterController stepOffset and skinWidth must not be negative";
            }
            if (c.slopeLimit < 0.f || c.slopeLimit > 90.f) return "CharacterController slopeLimit runs from 0 to 90 degrees";
            return std::nullopt;
        });
}

CharacterController::CharacterController() {
    center_ = Vec3(0.f, 0.8f, 0.f);
    canBeTrigger_ = false;
}

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

Collider::ShapeKey CharacterController::MakeShapeKey(Vec3 worldScale) const {
    return {std::fabs(radius_) * std::max(worldScale.x, worldScale.z), std::fabs(height_) * worldScale.y, 0.f, 0.f};
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const ShapeKey& key) {
    return shapes::MakeUprightCapsule(key[0], key[1]);
}

Vec3 CharacterController::worldCenter() const {
    return transform().position() + center_ * glm::abs(transform().lossyScale());
}

CollisionFlags CharacterController::Move(Vec3 displacement) {
    PhysicsWorld* w = world();
    if (!w || !isShown()) {
        if (FirstReport("move while hidden")) {
            Log::Warning("{}: Move while the controller is disabled or its object inactive; it stays put", Component::DebugName());
        }
        return CollisionFlags::None;
    }
    if (!IsFinite(displacement)) {
        if (FirstReport("move not finite")) Log::Error("{}: Move by a displacement that is not finite; ignored", Component::DebugName());
        return CollisionFlags::None;
    }
    w->SyncIfStale();
    SyncNow();  // our own pose, also inside a query batch (the object may have been placed)
    const auto* capsule = static_cast<const btCapsuleShape*>(shape());
    if (!capsule) return CollisionFlags::None;

    const Mover mover{*w,
                      *capsule,
                      *this,
                      w->CollisionMask(PhysicsWorld::LayerOf(gameObject())),
                      std::max(skinWidth, kMinSkinWidth),
                      std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f))),
                      capsule->getHalfHeight() + capsule->getRadius()};
    const Vec3 offset = worldCenter() - transform().position();
    Vec3 pos = mover.PushOut(transform().position() + offset);
    CollisionFlags flags = CollisionFlags::None;

    // The upward part first, so a ceiling stops a jump before anything else.
    if (displacement.y > 0.f) {
        Mover::SweepHit hit;
        if (mover.Sweep(pos, kVecUp * displacement.y, hit)) flags = flags | CollisionFlags::Above;
    }
    const Vec3 horizontal(displacement.x, 0.f, displacement.z);
    const float fall = std::max(-displacement.y, 0.f);
    Mover::Outcome out = mover.Across(pos, horizontal, fall, 0.f);
    if (grounded_ && stepOffset > 0.f && HasFlag(out.flags, CollisionFlags::Sides)) {
        const Mover::Outcome risen = mover.Across(pos, horizontal, fall, stepOffset);
        if (mover.ClimbedLedge(risen, pos, stepOffset)) out = risen;
    }

    flags_ = flags | out.flags;
    grounded_ = HasFlag(flags_, CollisionFlags::Below);
    transform().SetPosition(out.position - offset);
    SyncNow();
    return flags_;
}

}  // namespace sq
