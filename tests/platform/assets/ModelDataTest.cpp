#include "platform/assets/ModelData.h"

#include "support/GlmPrint.h"
#include "support/Tolerances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <limits>

namespace sq {
namespace {


glm::quat Yaw(float degrees)
{
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected)
{
    // q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(glm::dot(actual, expected)), 1.0f, test::kVecTolerance)
        << ::testing::PrintToString(actual) << " vs " << ::testing::PrintToString(expected);
}

ModelAnimChannel Translation(ModelAnimInterpolation interpolation)
{
    ModelAnimChannel channel;
    channel.path = ModelAnimPath::Translation;
    channel.interpolation = interpolation;
    channel.times = {1.0f, 2.0f, 4.0f};
    channel.vectors = {glm::vec3(0.0f), glm::vec3(2.0f, 0.0f, 0.0f), glm::vec3(2.0f, 4.0f, -8.0f)};
    return channel;
}

TEST(ModelAnimSample, InterpolatesVectorsAndClampsToTheEnds)
{
    struct Case {
        ModelAnimInterpolation interpolation;
        float t;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {ModelAnimInterpolation::Linear, -5.0f, glm::vec3(0.0f)},
        {ModelAnimInterpolation::Linear, 1.0f, glm::vec3(0.0f)},
        {ModelAnimInterpolation::Linear, 1.5f, glm::vec3(1.0f, 0.0f, 0.0f)},
        {ModelAnimInterpolation::Linear, 2.0f, glm::vec3(2.0f, 0.0f, 0.0f)},
        {ModelAnimInterpolation::Linear, 3.0f, glm::vec3(2.0f, 2.0f, -4.0f)},
        {ModelAnimInterpolation::Linear, 4.0f, glm::vec3(2.0f, 4.0f, -8.0f)},
        {ModelAnimInterpolation::Linear, 99.0f, glm::vec3(2.0f, 4.0f, -8.0f)},
        {ModelAnimInterpolation::Linear, std::numeric_limits<float>::quiet_NaN(), glm::vec3(0.0f)},
        {ModelAnimInterpolation::Step, 0.5f, glm::vec3(0.0f)},
        {ModelAnimInterpolation::Step, 1.99f, glm::vec3(0.0f)},
        {ModelAnimInterpolation::Step, 2.0f, glm::vec3(2.0f, 0.0f, 0.0f)},
        {ModelAnimInterpolation::Step, 3.9f, glm::vec3(2.0f, 0.0f, 0.0f)},
        {ModelAnimInterpolation::Step, 4.5f, glm::vec3(2.0f, 4.0f, -8.0f)},
    };
    for (const Case& c : cases) {
        const glm::vec3 value = SampleVector(Translation(c.interpolation), c.t);
        EXPECT_NEAR(value.x, c.expected.x, test::kVecTolerance) << "t=" << c.t;
        EXPECT_NEAR(value.y, c.expected.y, test::kVecTolerance) << "t=" << c.t;
        EXPECT_NEAR(value.z, c.expected.z, test::kVecTolerance) << "t=" << c.t;
    }
}

// Where t falls among the keys, for steady and uneven spacing alike: every sample lies on the
// segment of the two keys around it, found here by walking the keys one by one.
TEST(ModelAnimSample, FindsTheKeysAroundTForAnySpacing)
{
    struct Case {
        const char* name;
        std::vector<float> times;
    };
    std::vector<float> steady, bunched, uneven;
    for (int i = 0; i <= 90; ++i) steady.push_back(0.25f + static_cast<float>(i) / 30.0f);
    for (int i = 0; i < 40; ++i) bunched.push_back(0.01f * static_cast<float>(i));
    bunched.push_back(100.0f);
    for (int i = 0; i < 30; ++i) uneven.push_back(static_cast<float>(i * i) * 0.1f);
    const Case cases[] = {{"steady", steady}, {"bunched then a gap", bunched}, {"growing gaps", uneven},
                          {"two keys", {0.5f, 1.5f}}};
    for (const Case& c : cases) {
        ModelAnimChannel channel;
        channel.path = ModelAnimPath::Translation;
        channel.times = c.times;
        for (std::size_t i = 0; i < c.times.size(); ++i) channel.vectors.push_back(glm::vec3(static_cast<float>(i), 0.0f, 0.0f));
        const float from = c.times.front(), to = c.times.back();
        for (int k = 0; k <= 997; ++k) {
            const float t = from + (to - from) * static_cast<float>(k) / 997.0f;
            std::size_t second = 1;
            while (second + 1 < c.times.size() && c.times[second] <= t) ++second;
            const float along = std::clamp((t - c.times[second - 1]) / (c.times[second] - c.times[second - 1]), 0.0f, 1.0f);
            const float expected = static_cast<float>(second - 1) + along;
            EXPECT_NEAR(SampleVector(channel, t).x, expected, 1e-3f) << c.name << " t=" << t;
        }
    }
}

// Between keys the turn follows the arc at an even pace: small turns may be blended linearly,
// but never more than a small fraction of a degree off the exact arc, both ways round.
TEST(ModelAnimSample, RotationsStayOnTheArcForSmallAndLargeTurns)
{
    for (const float turn : {4.0f, 20.0f, 29.0f, 45.0f, 120.0f, -170.0f}) {
        ModelAnimChannel channel;
        channel.path = ModelAnimPath::Rotation;
        channel.times = {0.0f, 1.0f};
        channel.rotations = {Yaw(10.0f), Yaw(10.0f + turn)};
        for (const float t : {0.1f, 0.3f, 0.5f, 0.77f}) {
            const glm::quat q = SampleRotation(channel, t);
            const glm::quat exact = Yaw(10.0f + turn * t);
            // The turn between the two, read by atan2 (acos of a dot near 1 is too coarse in floats).
            const glm::quat r = q * glm::conjugate(exact);
            const float angle = glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(r.x, r.y, r.z)), std::abs(r.w)));
            EXPECT_LT(angle, 0.05f) << "turn " << turn << " at " << t;
        }
    }
}

TEST(ModelAnimSample, SlerpsRotationsTheShortWay)
{
    ModelAnimChannel channel;
    channel.path = ModelAnimPath::Rotation;
    channel.times = {0.0f, 2.0f};
    channel.rotations = {Yaw(0.0f), -Yaw(90.0f)}; // the second key stored with the opposite sign
    ExpectSameRotation(SampleRotation(channel, 1.0f), Yaw(45.0f));
    ExpectSameRotation(SampleRotation(channel, 0.5f), Yaw(22.5f));
    ExpectSameRotation(SampleRotation(channel, -1.0f), Yaw(0.0f));
    ExpectSameRotation(SampleRotation(channel, 3.0f), Yaw(90.0f));
    EXPECT_NEAR(glm::length(SampleRotation(channel, 1.3f)), 1.0f, test::kVecTolerance);

    channel.interpolation = ModelAnimInterpolation::Step;
    ExpectSameRotation(SampleRotation(channel, 1.9f), Yaw(0.0f));
}

TEST(ModelAnimSample, WritesOnlyTheDrivenPartOfThePose)
{
    ModelTransform pose;
    pose.translation = glm::vec3(7.0f);
    pose.rotation = Yaw(30.0f);
    ModelAnimChannel scale;
    scale.path = ModelAnimPath::Scale;
    scale.times = {0.0f};
    scale.vectors = {glm::vec3(3.0f)};
    Sample(scale, 10.0f, pose);
    EXPECT_EQ(pose.scale, glm::vec3(3.0f));
    EXPECT_EQ(pose.translation, glm::vec3(7.0f));
    ExpectSameRotation(pose.rotation, Yaw(30.0f));

    ModelAnimChannel rotation;
    rotation.path = ModelAnimPath::Rotation;
    rotation.times = {0.0f};
    rotation.rotations = {Yaw(-60.0f)};
    Sample(rotation, 0.0f, pose);
    ExpectSameRotation(pose.rotation, Yaw(-60.0f));
    EXPECT_EQ(pose.scale, glm::vec3(3.0f));
}

TEST(ModelAnimSample, ChannelsWithoutKeysGiveIdentity)
{
    ModelAnimChannel channel;
    channel.path = ModelAnimPath::Scale;
    EXPECT_EQ(SampleVector(channel, 1.0f), glm::vec3(1.0f));
    channel.path = ModelAnimPath::Translation;
    EXPECT_EQ(SampleVector(channel, 1.0f), glm::vec3(0.0f));
    channel.path = ModelAnimPath::Rotation;
    ExpectSameRotation(SampleRotation(channel, 1.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST(ModelTransformMatrix, AppliesScaleThenRotationThenTranslation)
{
    ModelTransform t;
    t.translation = glm::vec3(1.0f, 2.0f, 3.0f);
    t.rotation = Yaw(90.0f); // +Z turns to +X
    t.scale = glm::vec3(2.0f, 1.0f, 1.0f);
    const glm::vec3 p = glm::vec3(t.Matrix() * glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_NEAR(p.x, 2.0f, test::kVecTolerance);
    EXPECT_NEAR(p.y, 2.0f, test::kVecTolerance);
    EXPECT_NEAR(p.z, 3.0f, test::kVecTolerance);
    const glm::vec3 q = glm::vec3(t.Matrix() * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(q.x, 1.0f, test::kVecTolerance);
    EXPECT_NEAR(q.z, 1.0f, test::kVecTolerance);
}

TEST(ModelDataFind, FindsTheFirstMatchByName)
{
    ModelData model;
    model.nodes.resize(3);
    model.nodes[1].name = "Hand";
    model.nodes[2].name = "Hand";
    model.animations.resize(2);
    model.animations[1].name = "Wave";
    EXPECT_EQ(model.FindNode("Hand"), 1);
    EXPECT_EQ(model.FindNode("Foot"), -1);
    EXPECT_EQ(model.FindAnimation("Wave"), &model.animations[1]);
    EXPECT_EQ(model.FindAnimation("Run"), nullptr);
}

} // namespace
} // namespace sq
