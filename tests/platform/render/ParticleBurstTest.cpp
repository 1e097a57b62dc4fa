// Particle bursts: where they throw their particles, how those move, colour, size and vanish, what
// the loader refuses, and when a burst is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Capture.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "support/HeadlessGl.h"
#include "support/NearChecks.h"
#include "support/SceneFixture.h"
#include "support/TestScene.h"

namespace sq {
namespace {

constexpr float kNear = 1e-4f;

using test::ExpectColorNear;
using test::ExpectVecNear;

// --- Particle bursts --------------------------------------------------------------------------

class ParticleBurstTest : public test::SceneFixture {
protected:
    ParticleBurstTest() {
        RegisterUiTypes();
        RegisterRenderTypes();
        Random::Seed(7);
    }
    ParticleBurst& Make(Vec3 position, Vec3 euler) {
        SceneObject& o = scene().CreateObject("Burst");
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        return *o.AddComponent<ParticleBurst>();
    }
};

TEST_F(ParticleBurstTest, PlayThrowsCountFromTheObjectIntoTheConeAroundForward) {
    ParticleBurst& p = Make(Vec3(1.f, 2.f, 3.f), Vec3(0.f, 90.f, 0.f));  // facing +X
    p.count = 50;
    p.spread = 20.f;
    p.speed = 4.f;
    p.speedVariation = 0.5f;
    EXPECT_FALSE(p.isPlaying());
    p.Play();
    ASSERT_EQ(p.particles().size(), 50u);
    EXPECT_TRUE(p.isPlaying());
    float widest = 0.f;
    for (const auto& q : p.particles()) {
        ExpectVecNear(q.position, Vec3(1.f, 2.f, 3.f), "starts at the object");
        const float angle = Angle(q.velocity, Vec3(1.f, 0.f, 0.f));
        EXPECT_LE(angle, 20.f + 0.01f);
        widest = std::max(widest, angle);
        EXPECT_GE(Magnitude(q.velocity), 2.f - kNear);
        EXPECT_LE(Magnitude(q.velocity), 4.f + kNear);
    }
    EXPECT_GT(widest, 10.f) << "spread over the cone, not along one line";
    p.Play();
    EXPECT_EQ(p.particles().size(), 50u) << "a new burst replaces the old one";
}

TEST_F(ParticleBurstTest, ParticlesRiseSlowUnderGravityAndVanishAfterTheirLifetime) {
    ParticleBurst& p = Make(Vec3(0.f), Vec3(-90.f, 0.f, 0.f));  // facing up
    p.spread = 0.f;
    p.speed = 5.f;
    p.speedVariation = 0.f;
    p.gravity = 10.f;
    p.lifetime = 1.f;
    p.lifetimeVariation = 0.f;
    p.Play();
    StepSeconds(0.5);
    ASSERT_FALSE(p.particles().empty());
    for (const auto& q : p.particles()) {
        EXPECT_NEAR(q.velocity.y, 0.f, 1e-3f) << "5 up less 10 x 0.5 s";
        // 5 x 0.5 - 10 x 0.5^2 / 2 = 1.25 up, within a frame's step of the integration.
        EXPECT_NEAR(q.position.y, 1.25f, 0.1f);
    }
    StepSeconds(0.5);
    EXPECT_TRUE(p.particles().empty());
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticleBurstTest, ColourAndSizeFollowEvenlySpreadKeys) {
    ParticleBurst& p = Make(Vec3(0.f), Vec3(0.f));
    p.colorOverLife = {kColorRed, kColorGreen, kColorBlue};
    p.sizeOverLife = {1.f, 3.f};
    struct Case {
        float share;
        Color color;
        float size;
    };
    const Case cases[] = {
        {-1.f, kColorRed, 1.f},  {0.f, kColorRed, 1.f},   {0.25f, Color(0.5f, 0.5f, 0.f, 1.f), 1.5f},
        {0.5f, kColorGreen, 2.f}, {1.f, kColorBlue, 3.f}, {2.f, kColorBlue, 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        ExpectColorNear(p.ColorAt(c.share), c.color, "colour");
        EXPECT_NEAR(p.SizeAt(c.share), c.size, kNear);
    }
    p.colorOverLife.clear();
    p.sizeOverLife = {0.4f};
    ExpectColorNear(p.ColorAt(0.7f), kColorWhite, "no keys");
    EXPECT_EQ(p.SizeAt(0.7f), 0.4f);

    p.count = 3;
    p.Play();
    std::vector<Billboard> out;
    p.AppendBillboards(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].size, 0.4f);
}

TEST_F(ParticleBurstTest, StopAndHidingDropEveryParticle) {
    ParticleBurst& p = Make(Vec3(0.f), Vec3(0.f));
    p.Play();
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.particles().empty());
    p.Play();
    p.gameObject().SetActive(false);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.particles().empty());
}

TEST_F(ParticleBurstTest, LoaderRejectsABurstThatCannotPlay) {
    struct Case {
        const char* fields;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"count": -1})", "a count between 0 and"},
        {R"({"count": 100000})", "a count between 0 and"},
        {R"({"lifetime": 0})", "a lifetime above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string error = test::LoadError(
            scene(), std::string(R"({"objects": [{"name": "B", "components": [{"type": "ParticleBurst", "fields": )") +
                         c.fields + "}]}]}");
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    test::LoadSceneText(scene(), R"({"objects": [{"name": "B", "components": [
        {"type": "ParticleBurst", "fields": {"isPlaying": true, "count": 7}}]}]})");
    EXPECT_EQ(scene().Find("B")->GetComponent<ParticleBurst>()->particles().size(), 7u)
        << "a scene can start a burst playing";
}

class ParticleBurstGlTest : public ParticleBurstTest {
protected:
    static constexpr int kSize = 64;
    static void SetUpTestSuite() {
        gl_ = test::OpenHeadlessGl(kSize, kSize);
    }
    static void TearDownTestSuite() { gl_.reset(); }
    static glm::ivec4 Pixel(const Texture2D& t, int x, int y) {
        const auto px = t.GetPixelsRGBA(x, y, 1, 1);
        return glm::ivec4(px[0], px[1], px[2], px[3]);
    }
    static inline std::unique_ptr<GlContext> gl_;
};

TEST_F(ParticleBurstGlTest, APlayingBurstIsDrawnAfterTheMeshesOfTheCamerasThatDrawItsLayer) {
    Camera& cam = *scene().CreateObject("Cam").AddComponent<Camera>();
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = kColorBlack;
    auto target = std::make_shared<RenderTexture>(kSize, kSize);
    cam.targetTexture = target;
    ParticleBurst& p = Make(Vec3(0.f, 0.f, 5.f), Vec3(0.f));
    p.speed = 0.f;  // every dot stays in the middle of the view
    p.count = 20;
    p.colorOverLife = {kColorWhite};
    p.sizeOverLife = {2.f};
    const auto fb = gl_->DrawableSizePx();
    scene().GetOrAddSystem<RenderSystem>().EnableGl(fb.x, fb.y);

    struct Step {
        const char* what;
        std::function<void()> apply;
        bool lit;
    };
    const Step steps[] = {
        {"playing", [&] { p.Play(); }, true},
        {"its layer not drawn by the camera", [&] { cam.cullingMask = ~1; }, false},
        {"drawn again", [&] { cam.cullingMask = -1; }, true},
        {"stopped", [&] { p.Stop(); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.apply();
        StepFrames(1);
        const auto picture = ReadRenderTexture(*target, Int2(kSize, kSize));
        const glm::ivec4 centre = Pixel(*picture, kSize / 2, kSize / 2);
        if (s.lit) {
            EXPECT_GT(centre.r, 200);
        } else {
            EXPECT_EQ(centre, glm::ivec4(0, 0, 0, 255));
        }
        EXPECT_EQ(Pixel(*picture, 0, 0), glm::ivec4(0, 0, 0, 255)) << "a dot, not the whole view";
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace sq
