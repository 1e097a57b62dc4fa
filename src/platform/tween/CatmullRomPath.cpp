#include "platform/tween/CatmullRomPath.h"

#include <algorithm>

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
    samples_.push_back(points_[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
        // The ends get mirrored neighbours, so the curve leaves the first point heading
        // straight for the second (and likewise arrives at the last).
        const Vec3 p1 = points_[i];
        const Vec3 p2 = points_[i + 1];
        const Vec3 p0 = i > 0 ? points_[i - 1] : 2.f * p1 - p2;
        const Vec3 p3 = i + 2 < n ? points_[i + 2] : 2.f * p2 - p1;
        for (int k = 1; k < samplesPerSegment_; ++k) {
            samples_.push_back(
                CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / samplesPerSegment_));
        }
        samples_.push_back(p2);  // the point itself, not the curve's rounding of it
    }
    cumulative_.reserve(samples_.size());
    float sum = 0.f;
    cumulative_.push_back(0.f);
    for (size_t i = 1; i < samples_.size(); ++i) {
        sum += Distance(samples_[i - 1], samples_[i]);
        cumulative_.push_back(sum);
    }
}

float CatmullRomPath::DistanceAtPoint(size_t i) const {
    const size_t s = i * static_cast<size_t>(samplesPerSegment_);
    if (s >= cumulative_.size()) return length();
    return cumulative_[s];
}

size_t CatmullRomPath::PieceAt(float distance) const {
    // The piece that starts at or before the distance, so a sample's own distance gives the sample.
    // The last piece and the one after it are tried first: the same answer as the search below
    // whenever the distance lies inside one of them.
    const size_t pieces = samples_.size() - 1;
    for (size_t k = lastPiece_; k < pieces && k < lastPiece_ + 2; ++k) {
        if (cumulative_[k] <= distance && distance < cumulative_[k + 1]) return lastPiece_ = k;
    }
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    const size_t after = static_cast<size_t>(it - cumulative_.begin());
    lastPiece_ = std::clamp<size_t>(after, 1, pieces) - 1;
    return lastPiece_;
}

Vec3 CatmullRomPath::PointAt(float distance) const {
    if (samples_.empty()) return Vec3(0.f);
    if (samples_.size() == 1 || !(distance > 0.f)) return samples_.front();
    if (distance >= length()) return samples_.back();
    const size_t k = PieceAt(distance);
    const float piece = cumulative_[k + 1] - cumulative_[k];
    if (piece <= 0.f) return samples_[k + 1];
    const float u = (distance - cumulative_[k]) / piece;
    return samples_[k] + (samples_[k + 1] - samples_[k]) * u;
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
    return Normalize(samples_[k + 1] - samples_[k]);
}

}  // namespace sq
