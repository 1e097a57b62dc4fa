// What each kind of tween moves: colour, alpha, scale, rotation (local and world), paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/math/MathExpect.h"
#include "platform/tween/CatmullRomPath.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"

namespace sq::test {
namespace {

class TweenKindsTest : public TweenTest {
protected:
    // 1/64 s frames: progress after k frames of a 2^-n s tween is an exact binary fraction.
    TweenKindsTest() { SetStep(1.0 / 64.0); }
};

TEST_F(TweenKindsTest, ColorTweensAllChannelsAndAlphaOnlyAlpha) {
    Image* pulse = scene().CreateObject("Pulse").AddComponent<Image>();
    Image* fade = scene().CreateObject("Fade").AddComponent<Image>();
    fade->color = Color(0.2f, 0.4f, 0.6f, 1.f);
    Tweens::Color(*pulse, kColorRed, 0.125f).SetEase(Ease::Linear);
    Tweens::Alpha(*fade, 0.f, 0.125f).SetEase(Ease::Linear);
    // The tweens last 8 frames, so this is halfway. The pulse was never given a colour; reading
    // (1, 0.5, 0.5, 1) on the way to red shows that it started out white.
    StepFrames(4);
    EXPECT_EQ(pulse->color, Color(1.f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(fade->color, Color(0.2f, 0.4f, 0.6f, 0.5f));
    fade->color.r = 0.9f;  // someone else recolours it mid-fade: the fade keeps that
    StepFrames(4);
    EXPECT_EQ(pulse->color, kColorRed);
    EXPECT_EQ(fade->color, Color(0.9f, 0.4f, 0.6f, 0.f));
}

TEST_F(TweenKindsTest, AnEndlessYoyoScalePulseSwingsBetweenItsEnds) {
    // The shutter border: scale 1 to 1.1 and back forever, default ease.
    SceneObject& border = scene().CreateObject("Border");
    const Vec3 big = Vec3(1.f) + Vec3(0.1f);
    Tweens::Scale(border, big, 0.125f).SetLoops(-1, LoopType::Yoyo);
    // Both start outside the range of the swing, so the first frame replaces them.
    float lowest = 2.f, highest = 0.f;
    for (int f = 1; f <= 64; ++f) {
        StepFrames(1);
        const float s = border.transform().localScale().x;
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
        // Each loop takes 8 frames, so a full swing takes 16: the large end falls on frames 8, 24,
        // 40 and 56, the small end on 16, 32, 48 and 64.
        if (f % 16 == 8) {
            EXPECT_EQ(border.transform().localScale(), big) << f;
        } else if (f % 16 == 0) {
            EXPECT_EQ(border.transform().localScale(), Vec3(1.f)) << f;
        }
    }
    // Exact extremes show that no frame overshoots either end where the direction turns.
    EXPECT_EQ(lowest, 1.f);
    EXPECT_EQ(highest, big.x);
    EXPECT_TRUE(Tweens::IsTweening(border));
}

TEST_F(TweenKindsTest, RotationsTurnTheShortestWayLocallyOrInTheWorld) {
    struct Case {
        bool world;
        Vec3 to;
        float halfwayYaw;  // yaw after half the time, linear ease
    };
    // Going from 0 to 270 the short way means turning by -90, so halfway is -45, which is the same
    // as 315. The long way would pass through 135 instead.
    const Case cases[] = {
        {false, {0.f, 90.f, 0.f}, 45.f},
        {false, {0.f, 270.f, 0.f}, 315.f},  // -90 is the short way
        {true, {0.f, 90.f, 0.f}, 45.f},
        {true, {0.f, 270.f, 0.f}, 315.f},
    };
    for (const Case& c : cases) {
        SceneObject& parent = scene().CreateObject("Parent");
        // The turned parent sets local and world rotation 30 degrees apart, so a tween working in
        // the wrong space would miss its expected yaw.
        parent.transform().SetLocalEulerAngles(Vec3(0.f, 30.f, 0.f));
        SceneObject& o = scene().CreateObject("Turner", &parent);
        o.transform().SetLocalRotation(kQuatIdentity);
        if (c.world) {
            // In the world cases the object starts unturned in the world, which makes its local
            // rotation undo the parent's 30 degrees. Each case thus begins at identity in the
            // space it is measured in.
            o.transform().SetRotation(kQuatIdentity);
            Tweens::RotateWorld(o, c.to, 0.25f).SetEase(Ease::Linear);
        } else {
            Tweens::Rotate(o, c.to, 0.25f).SetEase(Ease::Linear);
        }
        const auto rotation = [&] {
            return c.world ? o.transform().rotation() : o.transform().localRotation();
        };
        // A quarter second is 16 frames, so the first 8 reach the halfway yaw and the next 8 the
        // end.
        StepFrames(8);
        EXPECT_TRUE(SameRotation(rotation(), FromEuler(Vec3(0.f, c.halfwayYaw, 0.f))))
            << c.to << " world " << c.world;
        StepFrames(8);
        EXPECT_TRUE(SameRotation(rotation(), FromEuler(c.to))) << c.to << " world " << c.world;
    }
    // A rotation given as a quaternion: the monster turning to face the player.
    SceneObject& monster = scene().CreateObject("Monster");
    const Quat facing = LookRotation(Vec3(-1.f, 0.f, -1.f));
    Tweens::RotateWorld(monster, facing, 0.25f);
    StepFrames(16);
    EXPECT_TRUE(SameRotation(monster.transform().rotation(), facing));
}

// The object's starting position is not listed here: a path tween puts it in front of these points
// itself.
const std::vector<Vec3> kWaypoints = {{2.f, 1.f, 0.5f}, {3.f, 0.f, 3.f}, {1.5f, -1.f, 4.f}};

TEST_F(TweenKindsTest, APathTweenRunsAtConstantSpeedThroughEveryPointToTheLast) {
    SceneObject& bird = scene().CreateObject("Bird");
    const Vec3 start(0.5f, 0.f, -1.f);
    bird.transform().SetLocalPosition(start);
    Tweens::LocalPath(bird, kWaypoints, 1.f).SetEase(Ease::Linear).OnComplete(Note("landed"));

    std::vector<Vec3> all = {start};
    all.insert(all.end(), kWaypoints.begin(), kWaypoints.end());
    // The reference curve includes the start and takes 10 samples per segment. This must match
    // what LocalPath uses when no options are given, because positions are compared exactly.
    const CatmullRomPath expected(all, 10);
    std::vector<Vec3> positions;
    for (int k = 1; k <= 64; ++k) {
        StepFrames(1);
        positions.push_back(bird.transform().localPosition());
        // Equal distances along the sampled curve in equal times, starting where the bird was.
        ASSERT_EQ(positions.back(),
                  expected.PointAt(static_cast<float>(k) / 64.f * expected.length()))
            << k;
    }
    EXPECT_EQ(positions.back(), kWaypoints.back());
    EXPECT_EQ(events, (Events{"landed@64"}));
    // Every point is passed: some frame lies within half a frame's travel of it.
    const float halfFrame = expected.length() / 64.f * 0.5f;
    // Neighbouring frames lie one step apart along the curve, so some frame is at most half a step
    // from any point on it, and the straight distance is never longer. The small factor allows for
    // rounding.
    for (const Vec3& p : kWaypoints) {
        float nearest = 1e9f;
        for (const Vec3& q : positions) nearest = std::min(nearest, Distance(p, q));
        EXPECT_LE(nearest, halfFrame * 1.001f) << p;
    }
    EXPECT_EQ(bird.transform().localRotation(), kQuatIdentity);  // it does not turn the bird
}

TEST_F(TweenKindsTest, PathSamplesAndRepeatedStartPoint) {
    // One sample per segment: straight pieces between the points.
    SceneObject& a = scene().CreateObject("A");
    // From the origin the path has two straight pieces of length 1, so 2 in all. Sixteen frames
    // are a quarter of the second and cover 0.5, which puts the second check exactly on the
    // corner.
    Tweens::LocalPath(a, {{1.f, 0.f, 0.f}, {1.f, 0.f, 1.f}}, 1.f, PathOptions{1, false})
        .SetEase(Ease::Linear);
    const Vec3 expected[] = {{0.5f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {1.f, 0.f, 0.5f}, {1.f, 0.f, 1.f}};
    for (const Vec3& e : expected) {
        StepFrames(16);
        EXPECT_EQ(a.transform().localPosition(), e);
    }
    // The bird hands its own position in as the first point: the same flight as without it.
    SceneObject& withStart = scene().CreateObject("WithStart");
    SceneObject& without = scene().CreateObject("Without");
    std::vector<Vec3> points = kWaypoints;
    // The object stands at the origin, so this extra first point equals its own position and must
    // merge with it. Kept as a segment of its own, it could change the curve or the timing.
    points.insert(points.begin(), Vec3(0.f));
    Tweens::LocalPath(withStart, points, 0.5f).SetEase(Ease::OutCubic);
    Tweens::LocalPath(without, kWaypoints, 0.5f).SetEase(Ease::OutCubic);
    for (int k = 0; k < 32; ++k) {
        StepFrames(1);
        ASSERT_EQ(withStart.transform().localPosition(), without.transform().localPosition()) << k;
    }
    EXPECT_EQ(withStart.transform().localPosition(), kWaypoints.back());
}

TEST_F(TweenKindsTest, LookingAlongThePathFacesTheWayOfTravel) {
    SceneObject& line = scene().CreateObject("Line");
    // Travel from the origin along +X matches a yaw of 90 degrees, since forward is +Z. The check
    // includes frame 16, where the object has arrived and no path is left ahead: it must keep its
    // last facing.
    Tweens::LocalPath(line, {{4.f, 0.f, 0.f}}, 0.25f, PathOptions{10, true});
    SceneObject& curve = scene().CreateObject("Curve");
    Tweens::LocalPath(curve, kWaypoints, 1.f, PathOptions{10, true}).SetEase(Ease::Linear);
    std::vector<Vec3> positions, facings;
    for (int k = 1; k <= 64; ++k) {
        StepFrames(1);
        if (k <= 16) {
            EXPECT_TRUE(
                SameRotation(line.transform().localRotation(), FromEuler(Vec3(0.f, 90.f, 0.f))))
                << k;
        }
        positions.push_back(curve.transform().localPosition());
        facings.push_back(Rotate(curve.transform().localRotation(), kVecForward));
    }
    // Each frame it faces where the next frame takes it.
    for (size_t k = 0; k + 1 < positions.size(); ++k) {
        EXPECT_GT(glm::dot(facings[k], Normalize(positions[k + 1] - positions[k])), 0.99f)
            << "frame " << k + 1;
    }
}

TEST_F(TweenKindsTest, APathWithoutPointsHoldsTheObjectAndStillCompletes) {
    SceneObject& o = scene().CreateObject("Still");
    o.transform().SetLocalPosition(Vec3(1.f, 2.f, 3.f));
    Tweens::LocalPath(o, {}, 0.125f).OnComplete(Note("done"));
    // The warning is already there before any frame has run, so it comes from creating the tween.
    EXPECT_EQ(Warnings("no points"), 1);
    StepFrames(8);
    EXPECT_EQ(o.transform().localPosition(), Vec3(1.f, 2.f, 3.f));
    // Without any distance to travel the tween still takes its full 0.125 s, which is 8 frames, so
    // code waiting on the completion is called at the usual time.
    EXPECT_EQ(events, (Events{"done@8"}));
}

TEST_F(TweenKindsTest, AValueTweenFeedsItsSetter) {
    std::vector<std::pair<uint64_t, float>> values;
    Tweens::Value(listener(), 10.f, 20.f, 0.0625f, Recorder(values)).SetEase(Ease::Linear);
    // The tween lasts 4 frames and moves 2.5 in each. The two extra frames show that the setter is
    // not called again after the end value, and the first entry, 12.5 in frame 1, that the start
    // value 10 is never passed to it.
    StepFrames(6);
    const std::vector<std::pair<uint64_t, float>> expected = {
        {1, 12.5f}, {2, 15.f}, {3, 17.5f}, {4, 20.f}};
    EXPECT_EQ(values, expected);
}

}  // namespace
}  // namespace sq::test
