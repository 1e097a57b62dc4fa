#include "platform/render/ShadowMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/Math.h"

namespace sq {
namespace {

constexpr int kMapSize = 1024;
constexpr float kFov = 60.f;
constexpr float kAspect = 9.f / 16.f;
constexpr float kNear = 0.3f;
constexpr float kDistance = 30.f;
const Vec3 kDirToLight = Normalize(Vec3(-0.45f, 0.77f, -0.45f));

// A following camera 4 m behind and 2.5 m above a player at `player`, turned to `yaw`.
Mat4 FollowingCamera(Vec3 player, float yaw) {
    const Quat turn = AngleAxis(yaw, kVecUp);
    const Vec3 eye = player + turn * Vec3(0.f, 2.5f, -4.f);
    return glm::translate(Mat4(1.f), eye) * glm::mat4_cast(turn * AngleAxis(15.f, Vec3(1, 0, 0)));
}

ShadowMap::Fit FitFor(const Mat4& camera) {
    return ShadowMap::FitToView(camera, kFov, kAspect, kNear, kDistance, kDirToLight, kMapSize, 20.f);
}

// Where a world point falls on the map, in texels.
glm::vec2 Texel(const ShadowMap::Fit& fit, Vec3 world) {
    const Vec4 clip = fit.lightViewProj * Vec4(world, 1.f);
    return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * static_cast<float>(kMapSize);
}

TEST(ShadowMapFit, CoversTheViewOutToTheShadowDistance) {
    for (const float yaw : {0.f, 37.f, 90.f, 200.f}) {
        SCOPED_TRACE(yaw);
        const Mat4 cam = FollowingCamera(Vec3(3, 0, 5), yaw);
        const ShadowMap::Fit fit = FitFor(cam);
        const float tanHalf = std::tan(glm::radians(kFov) * 0.5f);
        for (const float z : {kNear, kDistance * 0.5f, kDistance}) {
            for (const float sx : {-1.f, 1.f}) {
                for (const float sy : {-1.f, 1.f}) {
                    const Vec3 p = TransformPoint(cam, Vec3(sx * z * tanHalf * kAspect, sy * z * tanHalf, z));
                    const Vec4 clip = fit.lightViewProj * Vec4(p, 1.f);
                    EXPECT_LE(std::abs(clip.x / clip.w), 1.f);
                    EXPECT_LE(std::abs(clip.y / clip.w), 1.f);
                    EXPECT_GE(clip.z / clip.w, -1.f);
                    EXPECT_LE(clip.z / clip.w, 1.f);
                }
            }
        }
        // Something 15 m up towards the sun from the view still lands in the depth range.
        const Vec4 high = fit.lightViewProj * Vec4(fit.center + kDirToLight * (fit.radius + 15.f), 1.f);
        EXPECT_GE(high.z / high.w, -1.f) << "tall casters between the sun and the view are caught";
    }
}

// Turning or stepping the camera moves the map by whole texels only: a point on the ground keeps
// its place inside its texel, so shadow edges don't shimmer. The texel size stays the same.
TEST(ShadowMapFit, StaysOnTheSameTexelGridAsTheCameraTurnsAndMoves) {
    const Vec3 ground(1.3f, 0.f, 7.9f);
    const ShadowMap::Fit first = FitFor(FollowingCamera(Vec3(0, 0, 0), 0.f));
    const glm::vec2 t0 = Texel(first, ground);
    const glm::vec2 frac0 = t0 - glm::floor(t0);
    struct Case {
        Vec3 player;
        float yaw;
    };
    for (const Case c : {Case{{0, 0, 0}, 3.f}, Case{{0, 0, 0}, 45.5f}, Case{{0, 0, 0}, 180.f},
                         Case{{0.37f, 0, 0.11f}, 10.f}, Case{{-2.f, 0, 3.3f}, 300.f}}) {
        SCOPED_TRACE(c.yaw);
        const ShadowMap::Fit fit = FitFor(FollowingCamera(c.player, c.yaw));
        EXPECT_FLOAT_EQ(fit.radius, first.radius);
        EXPECT_FLOAT_EQ(fit.texelWorld, first.texelWorld);
        const glm::vec2 t = Texel(fit, ground);
        const glm::vec2 frac = t - glm::floor(t);
        EXPECT_NEAR(frac.x, frac0.x, 0.02f);
        EXPECT_NEAR(frac.y, frac0.y, 0.02f);
    }
}

// Walking a few metres changes the light's view only now and then (a kept map of the casters
// that stand still stays good between), and every view on the way stays covered.
TEST(ShadowMapFit, KeepsTheSameLightViewWhileTheCameraMovesALittle) {
    ShadowMap::Fit last = FitFor(FollowingCamera(Vec3(0), 20.f));
    int changes = 0;
    const float tanHalf = std::tan(glm::radians(kFov) * 0.5f);
    for (int i = 1; i <= 300; ++i) {
        const Mat4 cam = FollowingCamera(Vec3(0.01f * static_cast<float>(i), 0.f, 0.004f * static_cast<float>(i)), 20.f);
        const ShadowMap::Fit fit = FitFor(cam);
        if (fit.lightViewProj != last.lightViewProj) ++changes;
        last = fit;
        for (const Vec3 corner : {Vec3(-1, -1, 1), Vec3(1, 1, 1), Vec3(1, -1, 1), Vec3(-1, 1, 1)}) {
            const Vec3 p = TransformPoint(cam, Vec3(corner.x * kDistance * tanHalf * kAspect,
                                                    corner.y * kDistance * tanHalf, kDistance));
            const Vec4 clip = fit.lightViewProj * Vec4(p, 1.f);
            ASSERT_LE(std::abs(clip.x), 1.f) << "step " << i;
            ASSERT_LE(std::abs(clip.y), 1.f) << "step " << i;
            ASSERT_LE(std::abs(clip.z), 1.f) << "step " << i;
        }
    }
    EXPECT_LE(changes, 4) << "3.2 m walked";
}

// The texels a box can touch hold every texel its corners land in, and only a few more.
TEST(ShadowMapFit, ABoxsTexelAreaHoldsItsCorners) {
    const ShadowMap::Fit fit = FitFor(FollowingCamera(Vec3(0), 0.f));
    struct Case {
        Vec3 lo, hi;
    };
    for (const Case c : {Case{Vec3(-0.5f, 0, 3), Vec3(0.5f, 2, 4)}, Case{Vec3(2, 0.5f, 10), Vec3(2.2f, 0.7f, 10.1f)}}) {
        const glm::ivec4 area = ShadowMap::TexelArea(fit.lightViewProj, kMapSize, c.lo, c.hi, 2);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            const glm::vec2 t =
                Texel(fit, Vec3(i & 1 ? c.hi.x : c.lo.x, i & 2 ? c.hi.y : c.lo.y, i & 4 ? c.hi.z : c.lo.z));
            lo = glm::min(lo, t);
            hi = glm::max(hi, t);
        }
        EXPECT_LE(static_cast<float>(area.x), lo.x - 2.f);
        EXPECT_LE(static_cast<float>(area.y), lo.y - 2.f);
        EXPECT_GE(static_cast<float>(area.z), hi.x + 2.f);
        EXPECT_GE(static_cast<float>(area.w), hi.y + 2.f);
        EXPECT_LE(static_cast<float>(area.z - area.x), hi.x - lo.x + 6.f);
        EXPECT_LE(static_cast<float>(area.w - area.y), hi.y - lo.y + 6.f);
    }
    const glm::ivec4 outside = ShadowMap::TexelArea(fit.lightViewProj, kMapSize, fit.center + Vec3(500.f),
                                                    fit.center + Vec3(501.f), 2);
    EXPECT_TRUE(outside.z <= outside.x || outside.w <= outside.y) << "nothing of the map for a box far outside it";
}

TEST(ShadowMapFit, AStraightDownSunStillGivesAView) {
    const ShadowMap::Fit fit =
        ShadowMap::FitToView(FollowingCamera(Vec3(0), 0.f), kFov, kAspect, kNear, kDistance, Vec3(0, 1, 0), kMapSize, 20.f);
    const Vec4 clip = fit.lightViewProj * Vec4(fit.center, 1.f);
    EXPECT_TRUE(std::isfinite(clip.x) && std::isfinite(clip.y) && std::isfinite(clip.z));
    EXPECT_NEAR(clip.x / clip.w, 0.f, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w, 0.f, 1e-4f);
}

}  // namespace
}  // namespace sq
