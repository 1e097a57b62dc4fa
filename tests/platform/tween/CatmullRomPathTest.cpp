// The sampled Catmull-Rom path: through every point, sampled as asked, constant-speed lookup.
#include <gtest/gtest.h>

#include <vector>

#include "platform/math/MathExpect.h"
#include "platform/tween/CatmullRomPath.h"

namespace sq::test {
namespace {

const std::vector<Vec3> kBend = {
    {0.f, 0.f, 0.f}, {2.f, 1.f, 0.5f}, {3.f, 0.f, 3.f}, {1.5f, -1.f, 4.f}};

TEST(CatmullRomPathTest, PassesThroughEveryPointAtItsDistance) {
    for (int samples : {1, 3, 10}) {
        const CatmullRomPath path(kBend, samples);
        ASSERT_EQ(path.points().size(), kBend.size());
        EXPECT_EQ(path.samples().size(), (kBend.size() - 1) * static_cast<size_t>(samples) + 1);
        float previous = -1.f;
        for (size_t i = 0; i < kBend.size(); ++i) {
            const float d = path.DistanceAtPoint(i);
            EXPECT_GT(d, previous) << "point " << i;
            previous = d;
            EXPECT_EQ(path.PointAt(d), kBend[i]) << "point " << i << ", " << samples << " samples";
        }
        EXPECT_EQ(path.DistanceAtPoint(kBend.size() - 1), path.length());
        EXPECT_EQ(path.PointAt(-1.f), kBend.front());
        EXPECT_EQ(path.PointAt(path.length() + 1.f), kBend.back());
    }
}

TEST(CatmullRomPathTest, MoreSamplesFollowTheCurveNotTheChords) {
    // One sample per segment is the polyline through the points; ten bend away from the chords.
    const CatmullRomPath straight(kBend, 1);
    const CatmullRomPath curved(kBend, 10);
    EXPECT_TRUE(VecNear(straight.PointAt(straight.DistanceAtPoint(1) * 0.5f),
                        (kBend[0] + kBend[1]) * 0.5f));
    const Vec3 mid = curved.PointAt((curved.DistanceAtPoint(1) + curved.DistanceAtPoint(2)) * 0.5f);
    EXPECT_GT(Distance(mid, (kBend[1] + kBend[2]) * 0.5f), 0.05f) << mid;
    EXPECT_GT(curved.length(), straight.length());
}

TEST(CatmullRomPathTest, PositionsAreSpreadEvenlyByDistance) {
    const CatmullRomPath path(kBend, 10);
    constexpr int kSteps = 200;
    const float step = path.length() / kSteps;
    float travelled = 0.f;
    for (int i = 1; i <= kSteps; ++i) {
        const float chord = Distance(path.PointAt(step * static_cast<float>(i - 1)),
                                     path.PointAt(step * static_cast<float>(i)));
        // A chord across a sample corner is a little shorter than the distance along the polyline.
        EXPECT_LE(chord, step * 1.0001f) << i;
        EXPECT_GT(chord, step * 0.9f) << i;
        travelled += chord;
    }
    EXPECT_NEAR(travelled, path.length(), path.length() * 1e-3f);
}

TEST(CatmullRomPathTest, RepeatedPointsAndDegenerateInput) {
    // A mover's own position handed in again as the first point is one point, not a segment.
    const CatmullRomPath repeated(
        {{1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {2.f, 0.f, 0.f}}, 10);
    EXPECT_EQ(repeated.points().size(), 2u);
    EXPECT_FLOAT_EQ(repeated.length(), 1.f);
    // Two points make a straight line (the mirrored ends keep the curve on the chord).
    EXPECT_TRUE(VecNear(repeated.PointAt(0.3f), Vec3(1.3f, 0.f, 0.f)));

    const CatmullRomPath single({{4.f, 5.f, 6.f}}, 10);
    EXPECT_EQ(single.length(), 0.f);
    EXPECT_EQ(single.PointAt(3.f), Vec3(4.f, 5.f, 6.f));
    EXPECT_EQ(single.DirectionAt(0.f, 0.1f), Vec3(0.f));

    const CatmullRomPath none({}, 10);
    EXPECT_EQ(none.length(), 0.f);
    EXPECT_EQ(none.PointAt(1.f), Vec3(0.f));

    const CatmullRomPath zeroSamples(kBend, 0);  // taken as 1
    EXPECT_EQ(zeroSamples.samples().size(), kBend.size());
}

TEST(CatmullRomPathTest, DirectionFollowsTravel) {
    const CatmullRomPath line({{0.f, 0.f, 0.f}, {0.f, 0.f, 4.f}}, 10);
    for (float d : {0.f, 2.f, 4.f}) {
        EXPECT_TRUE(VecNear(line.DirectionAt(d, 0.1f), kVecForward)) << d;
        EXPECT_TRUE(VecNear(line.DirectionAt(d, 0.f), kVecForward)) << d;
    }
    const CatmullRomPath path(kBend, 10);
    // At a point, travel heads between the previous and the next point.
    const Vec3 dir = path.DirectionAt(path.DistanceAtPoint(1), 0.01f);
    EXPECT_GT(glm::dot(dir, Normalize(kBend[1] - kBend[0])), 0.f);
    EXPECT_GT(glm::dot(dir, Normalize(kBend[2] - kBend[1])), 0.f);
    EXPECT_NEAR(Magnitude(dir), 1.f, 1e-5f);
}

}  // namespace
}  // namespace sq::test
