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
    std::vector<Vec3> samples() const;
    /// Length of the polyline (0 for fewer than two points).
    float length() const { return knots_.empty() ? 0.f : knots_.back().distance; }
    /// Distance along the polyline at which it passes through points()[i].
    float DistanceAtPoint(size_t i) const;
    /// The polyline's position at a distance, clamped to 0..length(); exactly a sample at its own
    /// distance, exactly the last point at length().
    Vec3 PointAt(float distance) const;
    /// Unit direction of travel at a distance: towards the position `lookAhead` further on (the
    /// last `lookAhead` of the path uses its final stretch), or along the polyline piece there
    /// for no look-ahead; zero when the path has no length.
    Vec3 DirectionAt(float distance, float lookAhead) const;
    /// Asks the memory for the samples the next position read most likely uses (a hint).
    void Prefetch() const;

private:
    /// A sample and the distance along the polyline at it, side by side: a position at a distance
    /// reads both ends of one piece, mostly from one cache line.
    struct Knot {
        Vec3 point;
        float distance;
    };

    size_t PieceAt(float distance) const;

    // What every position read uses first.
    std::vector<Knot> knots_;
    // The piece found last: a traveller mostly asks for the same piece again or the next one.
    mutable size_t lastPiece_ = 0;
    int samplesPerSegment_ = 1;
    std::vector<Vec3> points_;
};

}  // namespace sq
