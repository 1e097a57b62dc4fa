#pragma once
#include <cstddef>
#include <vector>

#include "platform/math/Math.h"

namespace sq {

/// A Catmull-Rom curve through a list of points, sampled into a polyline so that it can be
/// travelled at constant speed: a position at a distance along the polyline.
class CatmullRomPath {
public:
    /// Samples a path through `points` (consecutive repeats dropped) with `samplesPerSegment`
    /// straight pieces between neighbouring points (at least 1).
    CatmullRomPath(std::vector<Vec3> points, int samplesPerSegment);

    /// The points the path passes through, repeats dropped.
    const std::vector<Vec3>& points() const { return points_; }
    /// The polyline: every point, with the samples between them.
    const std::vector<Vec3>& samples() const { return samples_; }
    /// Length of the polyline (0 for fewer than two points).
    float length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }
    /// Distance along the polyline at which it passes through points()[i].
    float DistanceAtPoint(size_t i) const;
    /// The polyline's position at a distance, clamped to 0..length(); exactly a sample at its own
    /// distance, exactly the last point at length().
    Vec3 PointAt(float distance) const;
    /// Unit direction of travel at a distance: towards the position `lookAhead` further on (the
    /// last `lookAhead` of the path uses its final stretch), or along the polyline piece there
    /// for no look-ahead; zero when the path has no length.
    Vec3 DirectionAt(float distance, float lookAhead) const;

private:
    size_t PieceAt(float distance) const;

    std::vector<Vec3> points_;
    std::vector<Vec3> samples_;
    std::vector<float> cumulative_;  // distance at each sample
    int samplesPerSegment_ = 1;
    // The piece found last: a traveller mostly asks for the same piece again or the next one.
    mutable size_t lastPiece_ = 0;
};

}  // namespace sq
