// Vertex paths: distances on straight lines, the curve through its points, end-of-path rules,
// closest distances, paths with no length, spacing and the vertex cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/math/MathExpect.h"
#include "platform/path/VertexPath.h"

namespace sq::test {
namespace {

using Rule = EndOfPathInstruction;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Collinear control points spaced unevenly: the curve through them is the line itself.
const std::vector<Vec3> kLine = {{0.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {10.f, 0.f, 0.f}};
// Sharp corners at every inner point (a polyline through them would kink by 40° or more).
const std::vector<Vec3> kBend = {
    {0.f, 0.f, 0.f}, {4.f, 1.f, 2.f}, {6.f, 0.f, 8.f}, {1.f, -1.f, 10.f}, {-3.f, 2.f, 6.f}};

float DistanceOfVertex(const VertexPath& path, Vec3 p) {
    const auto& v = path.vertices();
    const auto it = std::find(v.begin(), v.end(), p);
    if (it == v.end()) return -1.f;
    return path.cumulativeDistances()[static_cast<size_t>(it - v.begin())];
}

TEST(VertexPathTest, StraightLineDistancesAreExact) {
    const VertexPath path(kLine);
    EXPECT_NEAR(path.length(), 10.f, 1e-5f);
    for (float d : {0.f, 0.05f, 1.f, 2.f, 3.7f, 9.99f, 10.f}) {
        EXPECT_TRUE(VecNear(path.GetPointAtDistance(d, Rule::Stop), Vec3(d, 0.f, 0.f))) << d;
        EXPECT_TRUE(VecNear(path.GetDirectionAtDistance(d, Rule::Stop), Vec3(1.f, 0.f, 0.f))) << d;
        EXPECT_NEAR(path.GetClosestDistanceAlongPath(Vec3(d, 3.f, -1.f)), d, 1e-5f) << d;
    }
    // Facing +X with world up as up is a yaw of 90°.
    EXPECT_TRUE(SameRotation(path.GetRotationAtDistance(4.f), FromEuler({0.f, 90.f, 0.f})));
}

TEST(VertexPathTest, PassesSmoothlyThroughEveryControlPoint) {
    constexpr float kSpacing = 0.1f;
    constexpr float kProbe = 0.02f;        // units either side of a point for the tangent check
    constexpr float kMaxTurnDeg = 3.f;     // the curve turns ~1° over 0.04 units; a kink is 40°+
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        const VertexPath path(kBend, closed, kSpacing);
        float previous = -1.f;
        for (size_t i = 0; i < kBend.size(); ++i) {
            const float d = DistanceOfVertex(path, kBend[i]);
            ASSERT_GE(d, 0.f) << "control point " << i << " is not a vertex";
            EXPECT_GT(d, previous) << i;
            previous = d;
            EXPECT_EQ(path.GetPointAtDistance(d, Rule::Stop), kBend[i]) << i;
            if (closed || (i > 0 && i + 1 < kBend.size())) {
                const Vec3 before = path.GetDirectionAtDistance(d - kProbe);
                const Vec3 after = path.GetDirectionAtDistance(d + kProbe);
                EXPECT_LT(Angle(before, after), kMaxTurnDeg) << "corner at control point " << i;
            }
        }
        // The direction is the path's own tangent: along the chord between close neighbours.
        for (float d = 0.25f; d < path.length() - 0.25f; d += 0.75f) {
            const Vec3 chord = path.GetPointAtDistance(d + 0.05f) - path.GetPointAtDistance(d - 0.05f);
            EXPECT_LT(Angle(path.GetDirectionAtDistance(d), chord), 2.f) << d;
        }
        const auto& v = path.vertices();
        for (size_t i = 1; i < v.size(); ++i) {
            // A little over the spacing is the error of the segment length estimate.
            ASSERT_LE(Distance(v[i - 1], v[i]), kSpacing * 1.02f) << "vertex " << i;
        }
        // It bends: half-way between two points by distance is well off their chord's middle.
        const float mid = (DistanceOfVertex(path, kBend[1]) + DistanceOfVertex(path, kBend[2])) * 0.5f;
        EXPECT_GT(Distance(path.GetPointAtDistance(mid), (kBend[1] + kBend[2]) * 0.5f), 0.2f);
        if (closed) {
            EXPECT_EQ(v.back(), v.front());
            EXPECT_LT(Angle(path.GetDirectionAtDistance(kProbe),
                            path.GetDirectionAtDistance(path.length() - kProbe)),
                      kMaxTurnDeg)
                << "corner at the seam";
        }
    }
    EXPECT_GT(VertexPath(kBend, true).length(), VertexPath(kBend, false).length() + 7.f)
        << "the loop adds its way back from the last point to the first (7.8 units of chord)";
}

struct RuleCase {
    Rule rule;
    float distance;
    float expected;  // where on the 10-unit line along +X it lands
};

TEST(VertexPathTest, EndRulesAtAndBeyondTheEnds) {
    const RuleCase cases[] = {
        {Rule::Loop, -1.f, 9.f},       {Rule::Loop, 0.f, 0.f},       {Rule::Loop, 5.f, 5.f},
        {Rule::Loop, 10.f, 0.f},       {Rule::Loop, 12.5f, 2.5f},    {Rule::Loop, 25.f, 5.f},
        {Rule::Loop, -12.f, 8.f},      {Rule::Loop, 1000003.f, 3.f}, {Rule::Loop, kNaN, 0.f},
        {Rule::Reverse, -1.f, 1.f},    {Rule::Reverse, 0.f, 0.f},    {Rule::Reverse, 10.f, 10.f},
        {Rule::Reverse, 12.5f, 7.5f},  {Rule::Reverse, 20.f, 0.f},   {Rule::Reverse, 23.f, 3.f},
        {Rule::Reverse, 35.f, 5.f},    {Rule::Reverse, -12.f, 8.f},  {Rule::Reverse, kInf, 0.f},
        {Rule::Stop, -1.f, 0.f},       {Rule::Stop, 0.f, 0.f},       {Rule::Stop, 10.f, 10.f},
        {Rule::Stop, 12.5f, 10.f},     {Rule::Stop, 1e9f, 10.f},     {Rule::Stop, -kInf, 0.f},
        {Rule::Stop, kInf, 10.f},      {Rule::Stop, kNaN, 0.f},
        {static_cast<Rule>(7), 12.5f, 10.f},  // unknown rules stop at the ends
    };
    const VertexPath path({{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}});
    for (const RuleCase& c : cases) {
        SCOPED_TRACE("rule " + std::to_string(static_cast<int>(c.rule)) + " at " +
                     std::to_string(c.distance));
        EXPECT_NEAR(path.MapDistance(c.distance, c.rule), c.expected, 1e-4f);
        EXPECT_TRUE(VecNear(path.GetPointAtDistance(c.distance, c.rule), Vec3(c.expected, 0.f, 0.f), 1e-4f));
        // The path's forward tangent wherever the rule lands, also on Reverse's way back.
        EXPECT_TRUE(VecNear(path.GetDirectionAtDistance(c.distance, c.rule), Vec3(1.f, 0.f, 0.f)));
    }
    // A closed loop comes round to the same place lap after lap.
    const VertexPath loop(kBend, true);
    for (float d : {0.f, 3.3f, 17.f}) {
        EXPECT_TRUE(VecNear(loop.GetPointAtDistance(d + 2.f * loop.length()), loop.GetPointAtDistance(d), 1e-3f))
            << d;
    }
}

TEST(VertexPathTest, ClosestDistanceAlongThePath) {
    struct Case {
        Vec3 point;
        float expected;
    };
    const Case cases[] = {
        {{4.f, 5.f, 0.f}, 4.f},       // beside the line
        {{-3.f, 1.f, 0.f}, 0.f},      // before the start
        {{14.f, -2.f, 3.f}, 10.f},    // past the end
        {{7.25f, 0.f, 0.f}, 7.25f},   // on it
    };
    const VertexPath line({{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}});
    for (const Case& c : cases) {
        EXPECT_NEAR(line.GetClosestDistanceAlongPath(c.point), c.expected, 1e-5f) << c.point;
        EXPECT_TRUE(VecNear(line.GetClosestPointOnPath(c.point), Vec3(c.expected, 0.f, 0.f))) << c.point;
    }
    // On a curve: a point pushed a little off the path sideways finds its way back.
    const VertexPath bend(kBend);
    for (float d : {0.5f, 3.f, 7.7f, 12.f, bend.length() - 0.5f}) {
        const Vec3 side = Normalize(glm::cross(bend.GetDirectionAtDistance(d), kVecUp));
        const Vec3 off = bend.GetPointAtDistance(d) + side * 0.05f;
        EXPECT_NEAR(bend.GetClosestDistanceAlongPath(off), d, 0.01f) << d;
        EXPECT_NEAR(Distance(bend.GetClosestPointOnPath(off), off), 0.05f, 0.005f) << d;
    }
}

TEST(VertexPathTest, PathsWithoutLengthAnswerTheirOnePoint) {
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        bool closed;
        Vec3 point;
    };
    const Vec3 p{1.f, 2.f, 3.f};
    const Case cases[] = {
        {"no points", {}, false, Vec3(0.f)},
        {"one point", {p}, false, p},
        {"one point, closed", {p}, true, p},
        {"one point repeated, closed", {p, p, p}, true, p},
        {"one point among non-finite ones", {{kNaN, 0.f, 0.f}, p, {0.f, kInf, 0.f}}, false, p},
    };
    const Rule rules[] = {Rule::Loop, Rule::Reverse, Rule::Stop};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VertexPath path(c.points, c.closed);
        EXPECT_EQ(path.length(), 0.f);
        EXPECT_EQ(path.vertices().size(), 1u);
        for (Rule rule : rules) {
            for (float d : {-5.f, 0.f, 3.f, 1e6f, kNaN, kInf}) {
                EXPECT_EQ(path.MapDistance(d, rule), 0.f) << d;
                EXPECT_EQ(path.GetPointAtDistance(d, rule), c.point) << d;
                EXPECT_EQ(path.GetDirectionAtDistance(d, rule), Vec3(0.f)) << d;
                EXPECT_EQ(path.GetRotationAtDistance(d, rule), kQuatIdentity) << d;
            }
        }
        EXPECT_EQ(path.GetClosestDistanceAlongPath({9.f, 9.f, 9.f}), 0.f);
        EXPECT_EQ(path.GetClosestPointOnPath({9.f, 9.f, 9.f}), c.point);
    }
    // Squashed flat by a transform: many vertices, no length, still no division by zero.
    const VertexPath flat = VertexPath(kLine).Transformed(TRS(Vec3(4.f), kQuatIdentity, Vec3(0.f)));
    EXPECT_EQ(flat.length(), 0.f);
    EXPECT_EQ(flat.GetPointAtDistance(3.f), Vec3(4.f));
    EXPECT_EQ(flat.GetDirectionAtDistance(3.f), Vec3(0.f));
    EXPECT_EQ(flat.GetClosestDistanceAlongPath(Vec3(0.f)), 0.f);
}

TEST(VertexPathTest, SpacingAndTheVertexCap) {
    const std::vector<Vec3> ten = {{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}};
    // 10 / 0.3 = 33.3 pieces, rounded up.
    EXPECT_EQ(VertexPath(ten, false, 0.3f).vertices().size(), 35u);
    // A spacing that is not above 0 means the default (100 pieces).
    for (float bad : {0.f, -1.f, kNaN, kInf}) {
        const VertexPath path(ten, false, bad);
        EXPECT_EQ(path.vertices().size(), 101u) << bad;
        EXPECT_FALSE(path.capped()) << bad;
    }
    // The cap spreads the samples wider; distances stay right.
    const VertexPath capped(ten, false, 0.001f, 50);
    EXPECT_TRUE(capped.capped());
    EXPECT_LE(capped.vertices().size(), 50u);
    EXPECT_NEAR(capped.length(), 10.f, 1e-5f);
    EXPECT_TRUE(VecNear(capped.GetPointAtDistance(3.7f), Vec3(3.7f, 0.f, 0.f)));
    // Points so far apart that a segment's length overflows (found by fuzzing: its piece count was
    // NaN cast to an integer): one piece per segment, every control point kept, no undefined cast.
    const std::vector<Vec3> huge = {{0.f, 0.f, 0.f}, {-1.2555e31f, 0.5f, -13.6f}, {3e38f, 0.f, 0.f}};
    const VertexPath overflowing(huge, true, 0.5f);
    EXPECT_EQ(overflowing.vertices().size(), huge.size() + 1);
    // A cap below the number of control points still keeps each of them.
    const VertexPath tight(kBend, false, 0.1f, 2);
    EXPECT_EQ(tight.vertices(), kBend);
}

}  // namespace
}  // namespace sq::test
