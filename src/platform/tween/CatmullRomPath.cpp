#include "platform/tween/CatmullRomPath.h"

#include <algorithm>

#include "platform/core/Prefetch.h"

namespace sq {
namespace {

// Points closer than this are one point (scene units): a path handed the mover's own position
// as its first point would otherwise start with an empty segment that bends the next one.
constexpr float kSamePointDistance = 1e-6f;

// Uniform Catmull-Rom between p1 (u = 0) and p2 (u = 1), with p0 and p3 as neighbours.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * (2.f * p1 + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

}  // namespace

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, int samplesPerSegment)
    : samplesPerSegment_(std::max(1, samplesPerSegment)) {
    for (const Vec3& p : points) {
        if (points_.empty() || Distance(points_.back(), p) > kSamePointDistance)
            points_.push_back(p);
    }
    const size_t n = points_.size();
    if (n == 0) return;
    std::vector<Vec3> samples;
    samples.reserve((n - 1) * static_cast<size_t>(samplesPerSegment_) + 1);
    samples.push_back(points_[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
        // The ends get mirrored neighbours, so the curve leaves the first point heading
        // straight for the second (and likewise arrives at the last).
        const Vec3 p1 = points_[i];
        const Vec3 p2 = points_[i + 1];
        const Vec3 p0 = i > 0 ? points_[i - 1] : 2.f * p1 - p2;
        const Vec3 p3 = i + 2 < n ? points_[i + 2] : 2.f * p2 - p1;
        for (int k = 1; k < samplesPerSegment_; ++k) {
            samples.push_back(
                CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / samplesPerSegment_));
        }
        samples.push_back(p2);  // the point itself, not the curve's rounding of it
    }
    knots_.reserve(samples.size());
    float sum = 0.f;
    knots_.push_back({samples[0], 0.f});
    for (size_t i = 1; i < samples.size(); ++i) {
        sum += Distance(samples[i - 1], samples[i]);
        knots_.push_back({samples[i], sum});
    }
}

std::vector<Vec3> CatmullRomPath::samples() const {
    std::vector<Vec3> out;
    out.reserve(knots_.size());
    for (const Knot& k : knots_) out.push_back(k.point);
    return out;
}

float CatmullRomPath::DistanceAtPoint(size_t i) const {
    const size_t s = i * static_cast<size_t>(samplesPerSegment_);
    if (s >= knots_.size()) return length();
    return knots_[s].distance;
}

size_t CatmullRomPath::PieceAt(float distance) const {
    // The piece that starts at or before the distance, so a sample's own distance gives the sample.
    // The last piece and the one after it are tried first: the same answer as the search below
    // whenever the distance lies inside one of them.
    const size_t pieces = knots_.size() - 1;
    for (size_t k = lastPiece_; k < pieces && k < lastPiece_ + 2; ++k) {
        if (knots_[k].distance <= distance && distance < knots_[k + 1].distance) return lastPiece_ = k;
    }
    const auto it = std::upper_bound(knots_.begin(), knots_.end(), distance,
                                     [](float d, const Knot& k) { return d < k.distance; });
    const size_t after = static_cast<size_t>(it - knots_.begin());
    lastPiece_ = std::clamp<size_t>(after, 1, pieces) - 1;
    return lastPiece_;
}

Vec3 CatmullRomPath::PointAt(float distance) const {
    if (knots_.empty()) return Vec3(0.f);
    if (knots_.size() == 1 || !(distance > 0.f)) return knots_.front().point;
    if (distance >= length()) return knots_.back().point;
    const size_t k = PieceAt(distance);
    const Knot& a = knots_[k];
    const Knot& b = knots_[k + 1];
    const float piece = b.distance - a.distance;
    if (piece <= 0.f) return b.point;
    const float u = (distance - a.distance) / piece;
    return a.point + (b.point - a.point) * u;
}

void CatmullRomPath::Prefetch() const {
    if (lastPiece_ < knots_.size()) sq::Prefetch(&knots_[lastPiece_]);
}

Vec3 CatmullRomPath::DirectionAt(float distance, float lookAhead) const {
    const float len = length();
    if (len <= 0.f) return Vec3(0.f);
    const float ahead = std::clamp(lookAhead, 0.f, len);
    if (ahead > 0.f) {
        const float from = std::clamp(distance, 0.f, len - ahead);
        return Normalize(PointAt(from + ahead) - PointAt(from));
    }
    const size_t k = PieceAt(std::clamp(distance, 0.f, len));
    return Normalize(knots_[k + 1].point - knots_[k].point);
}

}  // namespace sq
