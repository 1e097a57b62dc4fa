#pragma once
#include <cstddef>
#include <vector>

#include "platform/math/Math.h"
#include "platform/path/EndOfPathInstruction.h"

namespace sq {

/// A smooth curve through control points (centripetal Catmull-Rom), sampled once into a polyline
/// of vertices with the distance along the path at each. Every control point is a vertex.
/// Queries at a distance are O(log vertices); closest-point queries are O(vertices).
/// A path of zero length (no points, one point, all points alike) answers its one point at every
/// distance, with a zero direction.
class VertexPath {
public:
    /// Units between neighbouring samples unless asked otherwise.
    static constexpr float kDefaultSpacing = 0.1f;
    /// Most vertices a path keeps unless asked otherwise: 6.5 km of path at the default spacing,
    /// about 1.5 MB, built in a few milliseconds.
    static constexpr size_t kDefaultMaxVertices = 65536;

    /// A path of zero length at the origin.
    VertexPath();
    /// Samples a curve through the points: consecutive repeats and non-finite points are dropped;
    /// `closed` joins the last point smoothly back to the first. `spacing` (units; not above 0
    /// means the default) is widened when the samples would pass `maxVertices`, but each control
    /// point stays a vertex.
    explicit VertexPath(const std::vector<Vec3>& points, bool closed = false,
                        float spacing = kDefaultSpacing, size_t maxVertices = kDefaultMaxVertices);

    /// This path with every vertex moved by the matrix (e.g. local to world); not resampled.
    VertexPath Transformed(const Mat4& m) const;

    /// Distance from the first to the last vertex along the path.
    float length() const { return cumulative_.back(); }
    /// Made as a closed loop (its last vertex is its first).
    bool closed() const { return closed_; }
    /// The vertex cap made samples further apart than the spacing asked for.
    bool capped() const { return capped_; }
    /// The samples in order, never empty.
    const std::vector<Vec3>& vertices() const { return vertices_; }
    /// Distance along the path at each vertex (0 first, length() last).
    const std::vector<float>& cumulativeDistances() const { return cumulative_; }

    /// The distance in 0..length() that a distance stands for under the rule.
    float MapDistance(float distance, EndOfPathInstruction rule) const;
    /// The point at a distance along the path.
    Vec3 GetPointAtDistance(float distance, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    /// The path's forward unit tangent at the point the rule gives (not turned round when Reverse
    /// runs back); zero on a path of zero length.
    Vec3 GetDirectionAtDistance(float distance,
                                EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    /// The rotation facing GetDirectionAtDistance with world up as up (identity for zero).
    Quat GetRotationAtDistance(float distance,
                               EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    /// The distance along the path of its point nearest to `point` (the first such on ties).
    float GetClosestDistanceAlongPath(Vec3 point) const;
    /// The path's point nearest to `point`.
    Vec3 GetClosestPointOnPath(Vec3 point) const;

private:
    struct Spot {
        size_t index = 0;  // vertex at the start of the piece
        float fraction = 0.f;  // 0..1 along the piece to the next vertex
    };

    Spot Locate(float along) const;
    void Measure();

    std::vector<Vec3> vertices_;
    std::vector<Vec3> tangents_;   // unit curve tangent at each vertex (zero on a point path)
    std::vector<float> cumulative_;
    bool closed_ = false;
    bool capped_ = false;
};

}  // namespace sq
