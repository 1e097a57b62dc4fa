// The shutter button's ready pulse and the quest-completion burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "camera/ButtonPhoto.h"
#include "camera/EffectComple.h"
#include "core/EventManager.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Capture.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderTypes.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTypes.h"
#include "support/TestScene.h"
#include "support/HeadlessGl.h"
#include "support/NearChecks.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

// An absolute tolerance, for colours, scales and positions that went through float arithmetic or a
// tween.
constexpr float kNear = 1e-4f;

using test::ExpectColorNear;
using test::ExpectVecNear;

class ShotFeedbackTest : public test::SceneFixture {
protected:
    // The types must be registered before a test loads scene text that names them. The fixed seed
    // is set again for each test, so its random draws do not depend on the tests that ran before.
    ShotFeedbackTest() {
        RegisterUiTypes();
        RegisterRenderTypes();
        TypeRegistry::Ensure<ButtonPhoto>();
        TypeRegistry::Ensure<EffectComple>();
        Random::Seed(7);
    }
};

// --- Shutter button ---------------------------------------------------------------------------

class ButtonPhotoTest : public ShotFeedbackTest {
protected:
    // 1/60 s frames: the pulse's half period of 0.3 s is 18 frames.
    static constexpr int kHalfPulseFrames = 18;

    // Plain pointers into the scene, which owns the objects. They are no longer valid once the
    // shutter has been destroyed and a frame has passed.
    struct Rig {
        SceneObject* shutter = nullptr;
        SceneObject* border = nullptr;
        ButtonPhoto* button = nullptr;
        Image* image = nullptr;
        Color color() const { return image->color; }
        Vec3 scale() const { return border->transform().localScale(); }
    };

    // The name also serves as the id, and the border's is derived from it, so several rigs can
    // live in one scene if their names differ.
    Rig Build(const std::string& name = "Shutter", Vec3 borderScale = Vec3(1.f)) {
        const std::string border = name + "Border";
        test::LoadSceneText(scene(), R"({"objects": [
            {"id": ")" + name + R"(", "name": ")" + name + R"(", "components": [
                {"type": "WidgetRect"}, {"type": "Image"},
                {"type": "ButtonPhoto", "fields": {"_imageButton": ")" + name + R"(", "_imageBorder": ")" + border +
                                R"("}}],
             "children": [{"id": ")" + border + R"(", "name": ")" + border + R"("}]}
        ]})");
        Rig r;
        r.shutter = scene().Find(name);
        r.border = scene().Find(border);
        // Set before the first TargetDone, because the pulse swings from the scale it finds when
        // it starts.
        r.border->transform().SetLocalScale(borderScale);
        r.button = r.shutter->GetComponent<ButtonPhoto>();
        r.image = r.shutter->GetComponent<Image>();
        return r;
    }
};

TEST_F(ButtonPhotoTest, ReadyPulseStartsOnceAndSwingsFromTheBorderScaleByATenth) {
    struct Case {
        const char* name;
        float borderScale;
        float peak;
    };
    // The second rig tells adding from multiplying: from scale 2 the peak is 2 + 0.1 = 2.1, while
    // a swing of ten per cent would reach 2.2.
    const Case cases[] = {{"AtOne", 1.f, 1.1f}, {"AtTwo", 2.f, 2.1f}};
    std::vector<Rig> rigs;
    for (const Case& c : cases) rigs.push_back(Build(c.name, Vec3(c.borderScale)));
    for (const Rig& r : rigs) r.button->TargetDone(true);
    // Nine frames, half the way up. With the nine after the repeated call the pulse has run for 18
    // frames, or 0.3 s, and must be at its peak.
    StepFrames(kHalfPulseFrames / 2);
    // Already on: a restart here would delay the peak by half a pulse.
    for (const Rig& r : rigs) r.button->TargetDone(true);
    StepFrames(kHalfPulseFrames / 2);
    std::vector<float> lowest, highest;
    for (size_t i = 0; i < rigs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ExpectColorNear(rigs[i].color(), kColorRed, "at the peak");
        ExpectVecNear(rigs[i].scale(), Vec3(cases[i].peak), "at the peak");
        // Each bound starts at the opposite end of the swing, so the checks after the loop pass
        // only if the scale really travelled to both ends.
        lowest.push_back(cases[i].peak);
        highest.push_back(cases[i].borderScale);
    }
    // Four half periods are two full swings, enough to show that the pulse repeats and stays
    // within its range.
    for (int f = 0; f < 4 * kHalfPulseFrames; ++f) {
        StepFrames(1);
        for (size_t i = 0; i < rigs.size(); ++i) {
            lowest[i] = std::min(lowest[i], rigs[i].scale().x);
            highest[i] = std::max(highest[i], rigs[i].scale().x);
        }
    }
    for (size_t i = 0; i < rigs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(lowest[i], cases[i].borderScale, kNear);
        EXPECT_NEAR(highest[i], cases[i].peak, kNear);
        EXPECT_TRUE(rigs[i].button->targetTrue());
    }
}

TEST_F(ButtonPhotoTest, ReadyEndingReturnsToWhiteAndScaleOneInTheDuration) {
    // Starting from scale 2 separates the two possible resting places: the end of the pulse leads
    // to 1, not back to the border's earlier scale.
    const Rig r = Build("Shutter", Vec3(2.f));
    r.button->TargetDone(true);
    StepFrames(kHalfPulseFrames / 2);
    r.button->TargetDone(false);
    EXPECT_FALSE(r.button->targetTrue());
    StepFrames(kHalfPulseFrames / 2);
    EXPECT_GT(r.scale().x, 1.f + kNear) << "returns over the duration, not at once";
    StepFrames(kHalfPulseFrames / 2);
    ExpectColorNear(r.color(), kColorWhite, "at rest");
    ExpectVecNear(r.scale(), Vec3(1.f), "at rest (scale 1 whatever it was before)");
    // No tween may be left on either object, the border for its scale or the shutter for its
    // colour, or it would go on changing a button that should be at rest.
    EXPECT_FALSE(scene().GetOrAddSystem<TweenSystem>().IsTweening(*r.border));
    EXPECT_FALSE(scene().GetOrAddSystem<TweenSystem>().IsTweening(*r.shutter));
}

TEST_F(ButtonPhotoTest, HidingMidPulseRestsItAndTheNextReadyPulsesAgain) {
    const Rig r = Build();
    r.button->TargetDone(true);
    StepFrames(kHalfPulseFrames / 2);
    r.shutter->SetActive(false);
    // The flag falls in the SetActive call itself, with no frame between. If it stayed set, the
    // next TargetDone(true) would count as already on and the button would never pulse again.
    EXPECT_FALSE(r.button->targetTrue());
    StepFrames(kHalfPulseFrames);
    ExpectColorNear(r.color(), kColorWhite, "hidden");
    ExpectVecNear(r.scale(), Vec3(1.f), "hidden");
    r.shutter->SetActive(true);
    r.button->TargetDone(true);
    StepFrames(kHalfPulseFrames);
    ExpectColorNear(r.color(), kColorRed, "pulsing again");
}

TEST_F(ButtonPhotoTest, FollowsTheHubFromItsFirstFrameUntilDestroyed) {
    const Rig r = Build();
    EventManager* hub = EventManager::Instance();
    // The button subscribes during its first frame, so an event sent between loading and that
    // frame is missed and not kept for later.
    hub->ActiveEventTargetObjectQuest(true);
    EXPECT_FALSE(r.button->targetTrue()) << "not subscribed before its first frame";
    StepFrames(1);
    hub->ActiveEventTargetObjectQuest(true);
    EXPECT_TRUE(r.button->targetTrue());
    scene().Destroy(*r.shutter);
    // The count is read only after a frame, to let the destruction finish. A subscription left
    // behind would make the hub call a button that no longer exists.
    StepFrames(1);
    EXPECT_EQ(hub->OnEventTargetObjectQuest.Count(), 0u);
    EXPECT_EQ(Errors(), 0) << LogText();
}

// --- Completion burst -------------------------------------------------------------------------

class EffectCompleTest : public ShotFeedbackTest {
protected:
    // The corners sit under a parent 5 units in front of the orthographic effect camera.
    static constexpr float kCornerDepth = 5.f;

    void Build(const std::string& pool) { Build(scene(), pool); }
    // The pool is a JSON array of burst ids, pasted into the scene text. The pointers stored here
    // belong to the scene built last, so they are good only while that scene lives and until the
    // next Build.
    void Build(Scene& s, const std::string& pool) {
        in_ = &s;
        test::LoadSceneText(s, R"({"objects": [
            {"id": "EffectCamera", "name": "EffectCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 5}}],
             "children": [{"id": "Corners", "name": "Corners", "position": [0, 0, 5], "children": [
                 {"id": "Left", "name": "Left", "rotation": [0, 0, -45]},
                 {"id": "Right", "name": "Right", "rotation": [0, 0, 45]}]}]},
            {"id": "BurstA", "name": "BurstA", "components": [{"type": "ParticleBurst"}]},
            {"id": "BurstB", "name": "BurstB", "components": [{"type": "ParticleBurst"}]},
            {"id": "Effects", "name": "Effects", "components": [{"type": "EffectComple", "fields": {
                "_cameraEffect": "EffectCamera", "transformsPosEffect1": "Left", "transformsPosEffect2": "Right",
                "particleSystems": )" + pool + R"(}}]}
        ]})");
        effects_ = s.Find("Effects")->GetComponent<EffectComple>();
        a_ = s.Find("BurstA")->GetComponent<ParticleBurst>();
        b_ = s.Find("BurstB")->GetComponent<ParticleBurst>();
        // One frame has to run before a test reads the corners. As loaded, both still sit at their
        // parent's origin.
        s.Tick();
    }
    Vec3 Left() const { return in_->Find("Left")->transform().position(); }
    Vec3 Right() const { return in_->Find("Right")->transform().position(); }
    static Vec3 At(const ParticleBurst* p) { return p->transform().position(); }

    Scene* in_ = nullptr;
    EffectComple* effects_ = nullptr;
    ParticleBurst* a_ = nullptr;
    ParticleBurst* b_ = nullptr;
};

TEST_F(EffectCompleTest, LaunchPointsGoToTheBottomCornersOfTheEffectView) {
    Build(R"(["BurstA", "BurstB"])");
    const Camera* cam = scene().Find("EffectCamera")->GetComponent<Camera>();
    // The horizontal distance depends on the shape of the view, so the expected corners come from
    // the camera itself. With an orthographic size of 5 around y = 0, the bottom edge is at y =
    // -5.
    const Vec3 left = cam->ViewportToWorldPoint(Vec3(0.f, 0.f, 0.f));
    const Vec3 right = cam->ViewportToWorldPoint(Vec3(1.f, 0.f, 0.f));
    // x and y from the corner, depth from the parent (local z = 0).
    ExpectVecNear(Left(), Vec3(left.x, left.y, -10.f + kCornerDepth), "left");
    ExpectVecNear(Right(), Vec3(right.x, right.y, -10.f + kCornerDepth), "right");
    EXPECT_LT(Left().x, 0.f);
    EXPECT_GT(Right().x, 0.f);
}

TEST_F(EffectCompleTest, EachCompletionPlaysBothOnePerCornerAimedByTheCornerAndEqualChance) {
    Build(R"(["BurstA", "BurstB"])");
    constexpr int kRuns = 400;
    int aLeft = 0;
    for (int i = 0; i < kRuns; ++i) {
        // Both are stopped before each run, so isPlaying afterwards can only come from this
        // completion and not from the one before.
        a_->Stop();
        b_->Stop();
        effects_->RandomPosEffectAndShowEffect();
        ASSERT_TRUE(a_->isPlaying() && b_->isPlaying());
        const bool aIsLeft = glm::distance(At(a_), Left()) < kNear;
        // Whichever corner the first burst took, the second must be at the other. Two bursts at
        // the same corner fail here at once.
        ASSERT_TRUE(aIsLeft ? glm::distance(At(b_), Right()) < kNear
                            : glm::distance(At(a_), Right()) < kNear && glm::distance(At(b_), Left()) < kNear);
        aLeft += aIsLeft ? 1 : 0;
    }
    // Expected 200 with a spread of 10: this only fails for a biased or fixed choice.
    EXPECT_GT(aLeft, 150);
    EXPECT_LT(aLeft, 250);
    // The left corner (Euler z = 315) fires up and inwards, the right one (45) up and to the left.
    const ParticleBurst* atLeft = glm::distance(At(a_), Left()) < kNear ? a_ : b_;
    const ParticleBurst* atRight = atLeft == a_ ? b_ : a_;
    // The x and y of a unit vector at 45 degrees, about 0.707. The corners turn only about z,
    // which leaves their own forward axis along z, so the burst's forward has to follow the turned
    // up axis: (0, 1, 0) turned by -45 degrees gives (h, h, 0).
    const float h = std::sqrt(0.5f);
    ExpectVecNear(atLeft->transform().forward(), Vec3(h, h, 0.f), "left aim");
    ExpectVecNear(atRight->transform().forward(), Vec3(-h, h, 0.f), "right aim");
}

TEST_F(EffectCompleTest, APoolOfFewerThanTwoPlaysWhatThereIs) {
    struct Case {
        const char* pool;
        bool destroyB;  // the pool names B, but B is gone
        bool aPlays;
    };
    // In the last case the first entry of the pool is the destroyed one. It must be passed over
    // without an error and without using up the first corner.
    const Case cases[] = {
        {"[]", false, false},
        {R"(["BurstA"])", false, true},
        {R"(["BurstB", "BurstA"])", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        // A scene each: the effects are a singleton.
        Scene own;
        // This scene has its own clock, so it is given the default fixed step before anything
        // ticks.
        own.time().SetFixedStep(kDefaultStep);
        Build(own, c.pool);
        if (c.destroyB) {
            // The object is gone after the next tick. The stored pointer to the second burst
            // dangles from then on and is not used again in this case.
            own.Destroy(b_->gameObject());
            own.Tick();
        }
        // Repeated because the order is drawn at random: if a lone burst were put at either corner
        // by chance, it would pass all eight rounds only once in 256 tries.
        for (int i = 0; i < 8; ++i) {
            effects_->RandomPosEffectAndShowEffect();
            EXPECT_EQ(a_->isPlaying(), c.aPlays);
            if (c.aPlays) ExpectVecNear(At(a_), Left(), "the only effect takes the first corner");
        }
        EXPECT_EQ(Errors(), 0) << LogText();
    }
}

TEST(FisherYatesShuffleTest, ShortListsStayAndEveryOrderOfThreeIsEquallyLikely) {
    // This test has no fixture to seed the generator, so it does so itself to get the same counts
    // in every run.
    Random::Seed(11);
    std::vector<int> none, one{5};
    // With no element or just one there is nothing to swap. The empty list matters most, as size()
    // - 1 on an unsigned zero wraps round to a huge number.
    EffectComple::FisherYatesShuffle(none);
    EffectComple::FisherYatesShuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{5});
    constexpr int kRuns = 6000;
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < kRuns; ++i) {
        std::vector<int> l{1, 2, 3};
        EffectComple::FisherYatesShuffle(l);
        ++seen[l];
    }
    // Three elements have 3 x 2 x 1 = 6 orders. Asserted first, because an order that never came
    // up has no entry in the map and the loop below would not notice it.
    ASSERT_EQ(seen.size(), 6u);
    // 1000 each, spread about 29.
    for (const auto& [order, n] : seen) EXPECT_NEAR(n, kRuns / 6, 150);
}

}  // namespace
}  // namespace sq
