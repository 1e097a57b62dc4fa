#include <gtest/gtest.h>

#include <array>

#include "MathExpect.h"
#include "platform/math/Math.h"

namespace sq {
namespace {

using test::VecNear;

// Plane distances of points on a frustum face; the far plane's coefficients are large.
constexpr float kOnPlaneTolerance = 1e-3f;

enum PlaneIndex { kLeft, kRight, kBottom, kTop, kNear, kFar };

// A 90 degree vertical view, twice as wide as high: the side faces are x = +-2z, y = +-z.
constexpr float kFov = 90.0f;
constexpr float kAspect = 2.0f;
constexpr float kNearZ = 1.0f;
constexpr float kFarZ = 100.0f;

Vec3 ToNdc(const Mat4& m, Vec3 p) {
    const Vec4 clip = m * Vec4(p, 1.0f);
    return Vec3(clip) / clip.w;
}

// Bit i set when the point lies on the negative side of plane i.
int OutsideMask(const std::array<Plane, 6>& planes, Vec3 p) {
    int mask = 0;
    for (int i = 0; i < 6; ++i) {
        if (planes[i].GetDistanceToPoint(p) < 0.0f) mask |= 1 << i;
    }
    return mask;
}

TEST(ProjectionTest, MapsViewSpaceToGlClipSpace) {
    const Mat4 persp = PerspectiveLH(kFov, kAspect, kNearZ, kFarZ);
    const Mat4 ortho = OrthoLH(5.0f, kAspect, -1.0f, 20.0f);
    struct Case {
        const Mat4* m;
        Vec3 view;
        Vec3 ndc;
    };
    const Case cases[] = {
        {&persp, {0, 0, kNearZ}, {0, 0, -1}},
        {&persp, {0, 0, kFarZ}, {0, 0, 1}},
        {&persp, {20, 10, 10}, {1, 1, ToNdc(persp, {0, 0, 10}).z}},  // +X right, +Y up
        {&persp, {-6, -3, 3}, {-1, -1, ToNdc(persp, {0, 0, 3}).z}},
        {&ortho, {10, 5, -1}, {1, 1, -1}},
        {&ortho, {-10, -5, 20}, {-1, -1, 1}},
    };
    for (const Case& c : cases) EXPECT_TRUE(VecNear(ToNdc(*c.m, c.view), c.ndc)) << c.view;
    EXPECT_LT(ToNdc(persp, {0, 0, 3}).z, ToNdc(persp, {0, 0, 10}).z);  // depth grows along +Z

    // Unusable settings give identity rather than infinities.
    const Mat4 bad[] = {PerspectiveLH(0, 1, 1, 10),  PerspectiveLH(60, 0, 1, 10),
                        PerspectiveLH(60, 1, 0, 10), PerspectiveLH(60, 1, 10, 10),
                        OrthoLH(0, 1, 0, 1),         OrthoLH(1, 1, 5, 5)};
    for (const Mat4& m : bad) EXPECT_EQ(m, Mat4(1.0f));
}

TEST(ProjectionTest, ViewMatrixIsTheCameraInverse) {
    const Vec3 position{5, 1, -2};
    const Quat rotation = FromEuler({20, 90, 10});
    const Mat4 product = ViewMatrix(position, rotation) * TRS(position, rotation, {1, 1, 1});
    for (int col = 0; col < 4; ++col) EXPECT_TRUE(VecNear(product[col], Mat4(1.0f)[col]));
    // A camera at (5, 0, 0) turned to look along +X sees (15, 0, 0) straight ahead.
    EXPECT_TRUE(VecNear(TransformPoint(ViewMatrix({5, 0, 0}, FromEuler({0, 90, 0})), {15, 0, 0}),
                        Vec3{0, 0, 10}));
}

TEST(FrustumTest, PlanesFaceInwardsInTheAgreedOrder) {
    const auto planes = FrustumPlanes(PerspectiveLH(kFov, kAspect, kNearZ, kFarZ));
    struct Case {
        Vec3 normal;
        Vec3 pointOnFace;
    };
    const Case faces[6] = {
        {Normalize({1, 0, 2}), {-20, 0, 10}}, {Normalize({-1, 0, 2}), {20, 0, 10}},
        {Normalize({0, 1, 1}), {0, -10, 10}}, {Normalize({0, -1, 1}), {0, 10, 10}},
        {kVecForward, {3, 0, kNearZ}},        {-kVecForward, {0, -5, kFarZ}},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(VecNear(planes[i].normal, faces[i].normal)) << "plane " << i;
        EXPECT_NEAR(planes[i].GetDistanceToPoint(faces[i].pointOnFace), 0.0f, kOnPlaneTolerance)
            << "plane " << i;
    }
}

TEST(FrustumTest, PlanesClassifyPoints) {
    const Mat4 proj = PerspectiveLH(kFov, kAspect, kNearZ, kFarZ);
    // The same frustum from a camera at (5, 0, 0) looking along +X: its right is world -Z.
    const Mat4 turned = proj * ViewMatrix({5, 0, 0}, FromEuler({0, 90, 0}));
    struct Case {
        const Mat4* viewProj;
        Vec3 point;
        int outside;
    };
    const Case cases[] = {
        {&proj, {0, 0, 10}, 0},
        {&proj, {19, -9, 10}, 0},
        {&proj, {21, 0, 10}, 1 << kRight},
        {&proj, {-21, 0, 10}, 1 << kLeft},
        {&proj, {0, -11, 10}, 1 << kBottom},
        {&proj, {0, 11, 10}, 1 << kTop},
        {&proj, {0, 0, 0.5f}, 1 << kNear},
        {&proj, {0, 0, 101}, 1 << kFar},
        {&proj, {0, 0, -10}, 0b011111},  // behind: all but far
        {&turned, {15, 0, 0}, 0},
        {&turned, {0, 0, 0}, 0b011111},  // behind it
        {&turned, {15, 0, -25}, 1 << kRight},
        {&turned, {15, 0, 25}, 1 << kLeft},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutsideMask(FrustumPlanes(*c.viewProj), c.point), c.outside) << c.point;
    }
}

TEST(FrustumTest, TestPlanesAABBRejectsOnlyBoxesWhollyOutside) {
    const auto planes = FrustumPlanes(PerspectiveLH(kFov, kAspect, kNearZ, kFarZ));
    struct Case {
        Bounds box;
        bool visible;
    };
    const Case cases[] = {
        {{{0, 0, 10}, {1, 1, 1}}, true},
        {{{20.5f, 0, 10}, {1, 1, 1}}, true},  // straddles the right face
        {{{25, 0, 10}, {1, 1, 1}}, false},
        {{{0, 0, -5}, {1, 1, 1}}, false},             // behind the camera
        {{{0, 0, 0}, {500, 500, 500}}, true},         // encloses the whole frustum
        {{{0, 0, 102}, {1, 1, 1}}, false},            // beyond the far plane
        {{{0, 0, 1}, {0.5f, 0.5f, 0.6f}}, true},      // crosses the near plane
        {{{0, 0, 0.3f}, {0.5f, 0.5f, 0.6f}}, false},  // wholly before it
    };
    for (const Case& c : cases) EXPECT_EQ(TestPlanesAABB(planes, c.box), c.visible) << c.box;
}

}  // namespace
}  // namespace sq
