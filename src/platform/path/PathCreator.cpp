#include "platform/path/PathCreator.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"

namespace sq {
namespace {

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// NaN already fails the comparison with 0, so the second test is there for infinity.
bool IsSpacing(float s) { return s > 0.f && std::isfinite(s); }

// Farthest a path point may lie from its object, as for object positions in scene files: curve
// lengths and samples stay finite.
constexpr float kMaxPointValue = 1e6f;

// The index of the first point that is not finite (or out of reach), or -1.
int FirstBadPoint(const std::vector<Vec3>& points) {
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3& p = points[i];
        if (!IsFinite(p) || std::fabs(p.x) > kMaxPointValue || std::fabs(p.y) > kMaxPointValue ||
            std::fabs(p.z) > kMaxPointValue) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

void PathCreator::Describe(TypeBuilder<PathCreator>& t) {
    t.Field("points", &PathCreator::points_)
        .Field("closed", &PathCreator::closed_)
        .Field("spacing", &PathCreator::spacing_)
        .Validate([](const PathCreator& p) -> std::optional<std::string> {
            if (!IsSpacing(p.spacing_)) {
                return fmt::format("a spacing above 0 units (it is {}; {} is usual)", p.spacing_,
                                   VertexPath::kDefaultSpacing);
            }
            if (const int bad = FirstBadPoint(p.points_); bad >= 0) {
                return fmt::format("finite numbers from -1e6 to 1e6 in every point (points[{}] is not)", bad);
            }
            return std::nullopt;
        });
}

void PathCreator::Build() const {
    local_ = VertexPath(points_, closed_, spacing_);
    built_ = true;
    worldFresh_ = false;
    // The flag is not reset by later builds, so a component warns once however often its path is
    // capped.
    if (local_.capped() && !warnedCap_) {
        warnedCap_ = true;
        Log::Warning("{}: a spacing of {} would need more than {} vertices; the samples are spread "
                     "wider (raise the spacing)",
                     DebugName(), spacing_, VertexPath::kDefaultMaxVertices);
    }
}

const VertexPath& PathCreator::localPath() const {
    if (!built_) Build();
    return local_;
}

const VertexPath& PathCreator::path() const {
    if (!built_) Build();
    // One matrix per query is cheaper than being told about every move of every ancestor.
    const Mat4 m = transform().localToWorld();
    if (!worldFresh_ || m != worldMatrix_) {
        world_ = local_.Transformed(m);
        worldMatrix_ = m;
        worldFresh_ = true;
    }
    return world_;
}

void PathCreator::OnCreate() {
    // Built here at the latest, so the first frame of anything else never pays for it.
    path();
}

bool PathCreator::SetPoints(std::vector<Vec3> points) {
    if (const int bad = FirstBadPoint(points); bad >= 0) {
        Log::Error("{}: SetPoints refused, point {} is not finite or beyond 1e6; the path is unchanged", DebugName(),
                   bad);
        return false;
    }
    points_ = std::move(points);
    Build();
    pathUpdated.Raise();
    return true;
}

void PathCreator::SetClosed(bool closed) {
    // Not compared with the old value: setting the same state again still rebuilds and raises the
    // event.
    closed_ = closed;
    Build();
    pathUpdated.Raise();
}

bool PathCreator::SetSpacing(float spacing) {
    if (!IsSpacing(spacing)) {
        Log::Error("{}: SetSpacing({}) refused; give a spacing above 0 units ({} is usual)", DebugName(),
                   spacing, VertexPath::kDefaultSpacing);
        return false;
    }
    spacing_ = spacing;
    Build();
    pathUpdated.Raise();
    return true;
}

}  // namespace sq
