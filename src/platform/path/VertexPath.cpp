#include "platform/path/VertexPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sq {
namespace {

// Control points closer than this (units) count as one: a repeat would give the centripetal
// curve a zero knot interval to divide by.
constexpr float kSamePointDistance = 1e-5f;
// Chords per curve segment for its length table, which sets the sample count and spreads the
// samples evenly; within about 0.1% on the bends authored paths have, and the samples' own
// distances are measured exactly afterwards anyway.
constexpr int kLengthProbeSteps = 32;
// Centripetal parameterisation (knot step = chord length ^ 0.5): no cusps or self-crossings
// inside a segment, unlike the uniform kind, when the points are spaced unevenly.
constexpr double kCentripetalAlpha = 0.5;

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One curve segment from p1 to p2 in Hermite form over u in 0..1.
struct Segment {
    Vec3 p1, p2, m1, m2;

    Vec3 Point(float u) const {
        const float u2 = u * u, u3 = u2 * u;
        return (2.f * u3 - 3.f * u2 + 1.f) * p1 + (u3 - 2.f * u2 + u) * m1 +
               (-2.f * u3 + 3.f * u2) * p2 + (u3 - u2) * m2;
    }
    Vec3 Derivative(float u) const {
        const float u2 = u * u;
        return (6.f * u2 - 6.f * u) * p1 + (3.f * u2 - 4.f * u + 1.f) * m1 +
               (-6.f * u2 + 6.f * u) * p2 + (3.f * u2 - 2.f * u) * m2;
    }
    // The unit tangent at u; the chord's direction where the curve stalls (a there-and-back
    // loop of two points has zero speed at its ends).
    Vec3 Tangent(float u) const {
        const Vec3 t = Normalize(Derivative(u));
        return t == Vec3(0.f) ? Normalize(p2 - p1) : t;
    }
};

// The centripetal Catmull-Rom segment from p1 to p2 with neighbours p0 and p3, as Hermite
// tangents scaled to the segment's own knot interval.
Segment MakeSegment(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    auto knot = [](Vec3 a, Vec3 b) {
        return static_cast<float>(std::pow(static_cast<double>(Distance(a, b)), kCentripetalAlpha));
    };
    const float d01 = knot(p0, p1), d12 = knot(p1, p2), d23 = knot(p2, p3);
    Segment s{p1, p2, Vec3(0.f), Vec3(0.f)};
    s.m1 = d12 * ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12);
    s.m2 = d12 * ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23);
    return s;
}

// A segment's length table: distance along its chords at each of the probe steps, so samples
// can be placed at even distances rather than even parameter steps (the curve's speed varies).
struct LengthTable {
    float along[kLengthProbeSteps + 1];
    float total() const { return along[kLengthProbeSteps]; }

    explicit LengthTable(const Segment& s) {
        double sum = 0.0;
        Vec3 last = s.p1;
        along[0] = 0.f;
        for (int k = 1; k <= kLengthProbeSteps; ++k) {
            const Vec3 p = s.Point(static_cast<float>(k) / kLengthProbeSteps);
            sum += Distance(last, p);
            along[k] = static_cast<float>(sum);
            last = p;
        }
    }
    // The curve parameter at a distance into the segment (0..total()).
    float ParameterAt(float distance) const {
        const float* end = along + kLengthProbeSteps + 1;
        const auto j = static_cast<int>(std::upper_bound(along, end, distance) - along) - 1;
        if (j >= kLengthProbeSteps) return 1.f;
        const float piece = along[j + 1] - along[j];
        const float f = piece > 0.f ? (distance - along[j]) / piece : 0.f;
        return (static_cast<float>(j) + Clamp01(f)) / kLengthProbeSteps;
    }
};

}  // namespace

VertexPath::VertexPath() : vertices_{Vec3(0.f)}, tangents_{Vec3(0.f)}, cumulative_{0.f} {}

VertexPath::VertexPath(const std::vector<Vec3>& points, bool closed, float spacing,
                       size_t maxVertices)
    : closed_(closed) {
    std::vector<Vec3> pts;
    pts.reserve(points.size());
    for (const Vec3& p : points) {
        if (IsFinite(p) && (pts.empty() || Distance(p, pts.back()) > kSamePointDistance)) {
            pts.push_back(p);
        }
    }
    if (closed && pts.size() > 1 && Distance(pts.back(), pts.front()) <= kSamePointDistance) {
        pts.pop_back();
    }
    if (pts.size() < 2) {
        vertices_ = {pts.empty() ? Vec3(0.f) : pts.front()};
        tangents_ = {Vec3(0.f)};
        cumulative_ = {0.f};
        return;
    }

    const size_t n = pts.size();
    // Open ends get mirrored neighbours, so an end segment leaves its point heading at the next.
    auto at = [&](std::ptrdiff_t i) -> Vec3 {
        const auto count = static_cast<std::ptrdiff_t>(n);
        if (closed) return pts[static_cast<size_t>(((i % count) + count) % count)];
        if (i < 0) return 2.f * pts[0] - pts[1];
        if (i >= count) return 2.f * pts[n - 1] - pts[n - 2];
        return pts[static_cast<size_t>(i)];
    };
    const size_t segmentCount = closed ? n : n - 1;
    std::vector<Segment> segments;
    segments.reserve(segmentCount);
    for (size_t s = 0; s < segmentCount; ++s) {
        const auto i = static_cast<std::ptrdiff_t>(s);
        segments.push_back(MakeSegment(at(i - 1), at(i), at(i + 1), at(i + 2)));
    }

    const float step = (spacing > 0.f && std::isfinite(spacing)) ? spacing : kDefaultSpacing;
    std::vector<LengthTable> tables;
    tables.reserve(segmentCount);
    std::vector<size_t> pieces(segmentCount);
    double total = 0.0;
    for (size_t s = 0; s < segmentCount; ++s) {
        tables.emplace_back(segments[s]);
        // Limited before the cast: a huge segment over a tiny spacing must not overflow.
        // A length that overflowed (points near a float's limit) counts as one piece, not NaN ones.
        const double length = static_cast<double>(tables[s].total());
        const double want = std::isfinite(length) ? std::ceil(length / step) : 1.0;
        pieces[s] = static_cast<size_t>(std::clamp(want, 1.0, static_cast<double>(maxVertices)));
        total += static_cast<double>(pieces[s]);
    }
    const double budget = maxVertices > 1 ? static_cast<double>(maxVertices - 1) : 1.0;
    if (total > budget) {
        capped_ = true;
        const double scale = budget / total;
        for (size_t& p : pieces) {
            p = std::max<size_t>(1, static_cast<size_t>(std::floor(static_cast<double>(p) * scale)));
        }
    }

    size_t vertexCount = 1;
    for (size_t p : pieces) vertexCount += p;
    vertices_.reserve(vertexCount);
    tangents_.reserve(vertexCount);
    for (size_t s = 0; s < segmentCount; ++s) {
        const Segment& seg = segments[s];
        // The control point itself, not the curve evaluated at 0, so it is a vertex exactly.
        vertices_.push_back(seg.p1);
        tangents_.push_back(seg.Tangent(0.f));
        const float piece = tables[s].total() / static_cast<float>(pieces[s]);
        for (size_t k = 1; k < pieces[s]; ++k) {
            const float u = tables[s].ParameterAt(piece * static_cast<float>(k));
            vertices_.push_back(seg.Point(u));
            tangents_.push_back(seg.Tangent(u));
        }
    }
    if (closed) {
        // The loop ends on its first vertex with its first tangent, so the seam has no step.
        vertices_.push_back(vertices_.front());
        tangents_.push_back(tangents_.front());
    } else {
        vertices_.push_back(segments.back().p2);
        tangents_.push_back(segments.back().Tangent(1.f));
    }
    Measure();
}

void VertexPath::Measure() {
    cumulative_.assign(vertices_.size(), 0.f);
    // Summed in double: a float running sum drifts by a few millimetres over a long path.
    double along = 0.0;
    for (size_t i = 1; i < vertices_.size(); ++i) {
        along += static_cast<double>(Distance(vertices_[i - 1], vertices_[i]));
        cumulative_[i] = static_cast<float>(along);
    }
}

VertexPath VertexPath::Transformed(const Mat4& m) const {
    VertexPath out(*this);
    for (Vec3& v : out.vertices_) v = TransformPoint(m, v);
    // Tangents map like the chords they follow (by m itself, not its inverse transpose).
    for (Vec3& t : out.tangents_) t = Normalize(TransformVector(m, t));
    out.Measure();
    return out;
}

float VertexPath::MapDistance(float distance, EndOfPathInstruction rule) const {
    const float total = length();
    if (!(total > 0.f)) return 0.f;
    const double len = total, d = distance;
    switch (rule) {
        case EndOfPathInstruction::Loop: {
            if (!std::isfinite(d)) return 0.f;
            const auto wrapped = static_cast<float>(d - std::floor(d / len) * len);
            // Rounding can land on the length itself (just below a whole lap) or a hair below 0.
            return (wrapped >= total || wrapped < 0.f) ? 0.f : wrapped;
        }
        case EndOfPathInstruction::Reverse: {
            if (!std::isfinite(d)) return 0.f;
            const double lap = 2.0 * len;
            const double wrapped = d - std::floor(d / lap) * lap;
            return std::clamp(static_cast<float>(len - std::fabs(wrapped - len)), 0.f, total);
        }
        case EndOfPathInstruction::Stop:
        default:
            if (std::isnan(distance)) return 0.f;
            return std::clamp(distance, 0.f, total);
    }
}

VertexPath::Spot VertexPath::Locate(float along) const {
    if (vertices_.size() < 2 || !(along > 0.f)) return {0, 0.f};
    if (along >= length()) return {vertices_.size() - 2, 1.f};
    // The piece with cumulative[i] <= along < cumulative[i + 1]: never one of zero length.
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), along);
    const auto i = static_cast<size_t>(it - cumulative_.begin()) - 1;
    const float piece = cumulative_[i + 1] - cumulative_[i];
    return {i, Clamp01((along - cumulative_[i]) / piece)};
}

Vec3 VertexPath::GetPointAtDistance(float distance, EndOfPathInstruction rule) const {
    const Spot s = Locate(MapDistance(distance, rule));
    if (vertices_.size() < 2) return vertices_.front();
    // mix() rather than a + (b - a) * f: exact at both ends of the piece.
    return glm::mix(vertices_[s.index], vertices_[s.index + 1], s.fraction);
}

Vec3 VertexPath::GetDirectionAtDistance(float distance, EndOfPathInstruction rule) const {
    if (!(length() > 0.f)) return Vec3(0.f);
    const Spot s = Locate(MapDistance(distance, rule));
    const Vec3 t = Normalize(glm::mix(tangents_[s.index], tangents_[s.index + 1], s.fraction));
    if (t != Vec3(0.f)) return t;
    // Opposite tangents either side (a cusp): the piece's own direction.
    return Normalize(vertices_[s.index + 1] - vertices_[s.index]);
}

Quat VertexPath::GetRotationAtDistance(float distance, EndOfPathInstruction rule) const {
    return LookRotation(GetDirectionAtDistance(distance, rule), kVecUp);
}

float VertexPath::GetClosestDistanceAlongPath(Vec3 point) const {
    // In double: for a point a few units off the path, the squared gaps to neighbouring pieces
    // differ by less than a float can tell apart, and the first would win by rounding.
    const glm::dvec3 p(point);
    double best = std::numeric_limits<double>::infinity();
    double bestAlong = 0.0;
    for (size_t i = 0; i + 1 < vertices_.size(); ++i) {
        const glm::dvec3 a(vertices_[i]);
        const glm::dvec3 ab = glm::dvec3(vertices_[i + 1]) - a;
        const double abLength2 = glm::dot(ab, ab);
        const double f = abLength2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / abLength2, 0.0, 1.0) : 0.0;
        const glm::dvec3 gap = a + ab * f - p;
        const double d2 = glm::dot(gap, gap);
        if (d2 < best) {
            best = d2;
            bestAlong = cumulative_[i] + (static_cast<double>(cumulative_[i + 1]) - cumulative_[i]) * f;
        }
    }
    return std::min(static_cast<float>(bestAlong), length());
}

Vec3 VertexPath::GetClosestPointOnPath(Vec3 point) const {
    return GetPointAtDistance(GetClosestDistanceAlongPath(point), EndOfPathInstruction::Stop);
}

}  // namespace sq
