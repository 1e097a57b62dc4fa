#include <gtest/gtest.h>

#include <cmath>

#include "MathExpect.h"
#include "platform/math/Math.h"
#include "support/Tolerances.h"

namespace sq {
namespace {

using test::VecNear;


TEST(RectTest, ContainsIsHalfOpenAndOverlapsNeedsInterior) {
    const Rect r{0, 0, 2, 1};
    const Rect flipped{2, 1, -2, -1};  // the same area spanned the other way
    struct Case {
        Vec2 point;
        bool inside;
    };
    const Case points[] = {{{0, 0}, true},
                           {{1, 0.5f}, true},
                           {{2, 0.5f}, false},
                           {{1, 1}, false},
                           {{-0.1f, 0}, false}};
    for (const Case& c : points) {
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
        EXPECT_EQ(flipped.Contains(c.point), c.inside) << c.point;
    }
    struct Pair {
        Rect other;
        bool overlaps;
    };
    // The second rectangle shares only the edge x = 2 with r, and the last one only the corner (0,
    // 0); neither counts as an overlap.
    const Pair pairs[] = {{{1, 0, 2, 1}, true},
                          {{2, 0, 1, 1}, false},
                          {{0.5f, 0.2f, 0.1f, 0.1f}, true},
                          {{-1, -1, 1, 1}, false}};
    // Overlap has to give the same answer from both sides.
    for (const Pair& p : pairs) {
        EXPECT_EQ(r.Overlaps(p.other), p.overlaps) << p.other;
        EXPECT_EQ(p.other.Overlaps(r), p.overlaps) << p.other;
    }
    // Swapped corners are sorted: (3, 4) and (1, 2) give the minimum (1, 2) and the size 2 by 2.
    EXPECT_EQ(Rect::MinMax(3, 4, 1, 2), Rect(1, 2, 2, 2));
    EXPECT_EQ(r.center(), Vec2(1, 0.5f));
    EXPECT_EQ(flipped.max(), Vec2(2, 1));
}

TEST(PlaneTest, ConstructorsAgreeOnNormalAndSide) {
    const Plane fromPoint{{0, 3, 0}, Vec3{5, 1, 5}};
    const Plane fromScaled{{0, 2, 0}, -2.0f};
    const Plane fromCorners{{0, 1, 0}, {0, 1, 1}, {1, 1, 0}};  // clockwise seen from above
    for (const Plane& p : {fromPoint, fromScaled, fromCorners}) {
        EXPECT_TRUE(VecNear(p.normal, kVecUp)) << p;
        EXPECT_NEAR(p.distance, -1.0f, test::kVecTolerance) << p;
        EXPECT_NEAR(p.GetDistanceToPoint({7, 4, -2}), 3.0f, test::kVecTolerance) << p;
        EXPECT_TRUE(p.GetSide({0, 1.5f, 0})) << p;
        EXPECT_FALSE(p.GetSide({0, 0.5f, 0})) << p;
        EXPECT_TRUE(VecNear(p.ClosestPointOnPlane({2, 7, 3}), Vec3{2, 1, 3})) << p;
    }
    EXPECT_FALSE(fromCorners.Flipped().GetSide({0, 1.5f, 0}));
    const Plane collinear{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    float t = 1;
    EXPECT_FALSE(collinear.Raycast(Ray({0, -1, 0}, kVecUp), t));
}

TEST(PlaneTest, RaycastHitsOnlyAhead) {
    const Plane ground{kVecUp, Vec3{0, 1, 0}};
    struct Case {
        Vec3 origin;
        Vec3 direction;
        bool hit;
        float t;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}, true, 1},
        {{0, 3, 0}, {0, -2, 0}, true, 2},  // t is in scene units, not in |direction|
        {{0, 0, 0}, {1, 1, 0}, true, std::sqrt(2.0f)},
        {{0, 0, 0}, {0, -1, 0}, false, -1},  // behind: negative distance
        {{0, 0, 0}, {1, 0, 0}, false, 0},    // parallel
        {{0, 1, 0}, {0, 1, 0}, false, 0},    // starting on the plane is not ahead
    };
    for (const Case& c : cases) {
        float t = 99;
        EXPECT_EQ(ground.Raycast(Ray(c.origin, c.direction), t), c.hit) << c.origin << c.direction;
        EXPECT_NEAR(t, c.t, test::kVecTolerance) << c.origin << c.direction;
    }
}

TEST(RayTest, NormalisesTheDirection) {
    const Ray ray({1, 0, 0}, {0, 0, 4});
    EXPECT_TRUE(VecNear(ray.direction, kVecForward));
    EXPECT_TRUE(VecNear(ray.GetPoint(2), Vec3{1, 0, 2}));
    // A zero direction stays zero instead of turning into NaN through a division by its length.
    EXPECT_EQ(Ray({0, 0, 0}, {0, 0, 0}).direction, Vec3(0));
}

TEST(BoundsTest, GrowsContainsAndIntersects) {
    // The corners are sorted axis by axis, so neither argument has to be the smaller one.
    Bounds b = Bounds::FromMinMax({1, 1, 1}, {-1, 0, 2});
    EXPECT_EQ(b.min(), Vec3(-1, 0, 1));
    EXPECT_EQ(b.max(), Vec3(1, 1, 2));
    b.Encapsulate(Vec3{3, 0.5f, 1.5f});
    EXPECT_EQ(b.max(), Vec3(3, 1, 2));
    // The size -2 counts as 2, so this box spans (-1, -2, -1) to (1, 0, 1) and pulls only the
    // minimum outwards.
    b.Encapsulate(Bounds::FromCenterSize({0, -1, 0}, {2, 2, -2}));
    EXPECT_EQ(b.min(), Vec3(-1, -2, -1));
    EXPECT_EQ(b.size(), Vec3(4, 3, 3));
    EXPECT_TRUE(b.Contains({3, 1, 2}));  // the surface counts
    EXPECT_FALSE(b.Contains({3.01f, 0, 0}));
    // The braces take a centre and half sizes: this box starts at x = 3, right on b's surface, and
    // the next one at 3.5.
    EXPECT_TRUE(b.Intersects(Bounds{{4, 0, 0}, {1, 1, 1}}));  // touching counts
    EXPECT_FALSE(b.Intersects(Bounds{{4.5f, 0, 0}, {1, 1, 1}}));
}

TEST(BoundsTest, TransformedEnclosesTheMovedCorners) {
    struct Case {
        Bounds box;
        Mat4 m;
        Vec3 min;
        Vec3 max;
    };
    const float r2 = std::sqrt(2.0f);
    // In the first row x runs from 0 to 4 after scaling; the yaw turns that to z from -4 to 0, and
    // the move makes it 1 to 5. The last row mirrors x and flattens z, and the minimum must still
    // not exceed the maximum.
    const Case cases[] = {
        {{{1, 0, 0}, {1, 1, 1}},
         TRS({0, 0, 5}, FromEuler({0, 90, 0}), {2, 1, 1}),
         {-1, -1, 1},
         {1, 1, 5}},
        {{{0, 0, 0}, {1, 1, 1}},
         TRS({0, 0, 0}, FromEuler({0, 45, 0}), {1, 1, 1}),
         {-r2, -1, -r2},
         {r2, 1, r2}},
        {{{1, 2, 3}, {0.5f, 1, 2}}, Mat4{1.0f}, {0.5f, 1, 1}, {1.5f, 3, 5}},
        {{{0, 0, 0}, {1, 2, 3}}, TRS({0, 0, 0}, kQuatIdentity, {-1, 1, 0}), {-1, -2, 0}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        const Bounds out = c.box.Transformed(c.m);
        EXPECT_TRUE(VecNear(out.min(), c.min)) << c.box;
        EXPECT_TRUE(VecNear(out.max(), c.max)) << c.box;
    }
}

TEST(BoundsTest, IntersectRayGivesTheEntryDistance) {
    const Bounds box{{0, 0, 5}, {1, 1, 1}};
    struct Case {
        Vec3 origin;
        Vec3 direction;
        bool hit;
        float t;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, true, 4},    {{0, 0, 0}, {0, 0, -1}, false, 0},  // box behind
        {{0, 0.5f, 5}, {0, 1, 0}, true, 0},                                     // inside
        {{0, 2, 0}, {0, 0, 1}, false, 0},                                       // passes above
        {{0, 1, 0}, {0, 0, 1}, true, 4},  // grazes the top face
        {{-5, 0, 5}, {2, 0, 0}, true, 4},   {{-2, -2, 3}, {1, 1, 1}, true, std::sqrt(3.0f)},
        {{-2, 0, 0}, {1, 0, 1}, false, 0},  // diagonal that passes beside it
    };
    for (const Case& c : cases) {
        float t = -1;
        EXPECT_EQ(box.IntersectRay(Ray(c.origin, c.direction), t), c.hit)
            << c.origin << c.direction;
        if (c.hit) {
            EXPECT_NEAR(t, c.t, test::kVecTolerance) << c.origin << c.direction;
        }
    }
}

}  // namespace
}  // namespace sq
