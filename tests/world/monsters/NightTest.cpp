#include <gtest/gtest.h>

#include <string>

#include "MonsterScene.h"
#include "platform/math/MathExpect.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "world/monsters/LightController.h"
#include "world/monsters/MonsterNightControll.h"
#include "world/monsters/MonsterNightHide.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace sq {
namespace {

using test::VecNear;

// Day and night as the fade is set up here.
constexpr float kDayValue = 0.65f;
constexpr float kNightValue = 0.15f;
// Both colours are written out again as JSON in LoadNight, so a change here needs the same change
// there.
const Color kDayFog{0.96f, 0.91f, 0.78f, 1.f};
const Color kNightFog{0.16f, 0.21f, 0.35f, 1.f};

class NightFallTest : public test::MonsterScene {
protected:
    /// The fade's pieces with `extra` objects (a JSON array's members) beside them.
    void LoadNight(float duration, const std::string& extra = "") {
        Load(
            R"({"id": "env", "name": "Environment", "components": [{"type": "Environment", "fields": {"fogColor": [0.96, 0.91, 0.78, 1]}}]},
            {"id": "sun", "name": "Sun", "components": [{"type": "Light", "fields": {"intensity": 0.65}}]},
            {"id": "Night", "name": "Night", "components": [{"type": "LightController", "fields": {
                "_light": "sun", "skybox": "env", "_duration": )" +
            std::to_string(duration) + R"(,
                "startValue": 0.65, "endValue": 0.15, "colorEnd": [0.16, 0.21, 0.35, 1]}}]})" +
            (extra.empty() ? "" : ", " + extra));
    }
    float light() { return Get<Light>("Sun").intensity; }
    float exposure() { return Get<Environment>("Environment").skyMaterial().GetFloat("_Exposure"); }
    Color fog() { return Get<Environment>("Environment").fogColor; }
    LightController& night() { return Get<LightController>("Night"); }
};

TEST_F(NightFallTest, FadesLightSkyAndFogTogetherLinearlyInGameTime) {
    // A quarter second per frame: the 2 s fade shows t = 0, 1/8, ... 7/8, then the night.
    const struct {
        float duration;
        int frames;  // after the start
        // Expected share of the fade: 4 frames of 0.25 s are 1 s of 2 s, so 0.5. The 12-frame case
        // runs past the end and must stay at 1.
        float t;
    } cases[] = {
        {2.f, 0, 0.f}, {2.f, 4, 0.5f}, {2.f, 7, 0.875f},
        {2.f, 8, 1.f}, {2.f, 12, 1.f}, {0.f, 0, 1.f},  // no fade: night at once
    };
    SetStep(0.25);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s fade, " << c.frames << " frames");
        // The loop walks a copy of the root list, since destroying objects may change the list
        // itself. The frame after it passes before the same object names are loaded again.
        for (SceneObject* o : std::vector<SceneObject*>(scene().roots())) scene().Destroy(*o);
        StepFrames(1);
        LoadNight(c.duration);
        StepFrames(1);
        // The scene text gives no start colour, so after one frame the component must hold the
        // environment's fog colour.
        EXPECT_EQ(night().colorStart, kDayFog);
        // The zero-frame cases read the scene straight after this call: a 2 s fade must still show
        // day, a 0 s fade must already show night.
        night().ChangeNight();
        StepFrames(c.frames);
        // At t = 0.5 this is 0.65 - 0.5 * 0.5 = 0.4, expected of both the light and the sky.
        const float v = kDayValue + (kNightValue - kDayValue) * c.t;
        EXPECT_FLOAT_EQ(light(), v);
        EXPECT_FLOAT_EQ(exposure(), v);
        EXPECT_TRUE(VecNear(fog().ToVec4(), Color::Lerp(kDayFog, kNightFog, c.t).ToVec4()));
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

// The shy monster: nothing of it is seen, photographed or bumped into until the fade has ended;
// then it is out for good. Its trigger volumes work all along.
TEST_F(NightFallTest, TheNightMonsterComesOutOnlyOnceNightHasFallen) {
    RegisterPhysicsTypes();
    SetStep(0.25);
    LoadNight(2.f, R"({"id": "shy", "name": "Shy", "components": [
            {"type": "MeshRenderer", "fields": {"shape": "disc"}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.6}},
            {"type": "MonsterNightHide", "fields": {"_lightController": "Night"}}],
         "children": [
            {"name": "Body", "components": [{"type": "MeshRenderer", "fields": {"shape": "sphere"}}]},
            {"name": "Reach", "components": [{"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}}]}]})");
    SceneObject& shy = *scene().Find("Shy");
    const MeshRenderer& shade = *shy.GetComponent<MeshRenderer>();
    const MeshRenderer& body = *scene().Find("Body")->GetComponent<MeshRenderer>();
    const CapsuleCollider& solid = *shy.GetComponent<CapsuleCollider>();
    const SphereCollider& reach = *scene().Find("Reach")->GetComponent<SphereCollider>();
    struct Step {
        const char* name;
        int frames;  // run before looking
        bool fall;   // start the fade first
        bool out;
    };
    const Step steps[] = {
        {"by day", 1, false, false},
        {"a long day", 40, false, false},
        {"the fade begins", 1, true, false},
        {"nearly night", 6, false, false},
        {"night has fallen", 2, false, true},
        {"and it stays out", 20, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.fall) night().ChangeNight();
        StepFrames(s.frames);
        EXPECT_EQ(night().nightFallen(), s.out);
        EXPECT_EQ(shy.GetComponent<MonsterNightHide>()->isOut(), s.out);
        EXPECT_EQ(shade.enabled(), s.out);
        EXPECT_EQ(body.enabled(), s.out);
        EXPECT_EQ(solid.enabled(), s.out);
        EXPECT_TRUE(reach.enabled());
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(NightFallTest, GoingAwayGivesBackTheDaySkyAndFogButNotTheLight) {
    LoadNight(2.f);
    StepFrames(1);
    night().ChangeNight();
    StepSeconds(3.0);
    ASSERT_FLOAT_EQ(light(), kNightValue);
    // By now the 2 s fade has had 3 s to finish. Exposure must return to 1, not to the 0.65 the
    // fade started from, while the sun keeps its night value.
    scene().Destroy(*scene().Find("Night"));
    StepFrames(1);
    EXPECT_FLOAT_EQ(exposure(), 1.f);
    EXPECT_EQ(fog(), kDayFog);
    EXPECT_FLOAT_EQ(light(), kNightValue);
}

// Seconds per frame in the chase: 3 units/s make 0.05 units a frame.
constexpr double kChaseStep = 1.0 / 60.0;

class NightMonsterTest : public test::MonsterScene {
protected:
    NightMonsterTest() { SetStep(kChaseStep); }

    void LoadChase(const std::string& player, float speed) {
        Load(
            R"({"id": "monster", "name": "NightMonster", "model": "models/night_monster.glb", "components": [
                {"type": "Animator", "fields": {"controller": "anim/night_monster.anim.json"}},
                )" +
            Target() + R"(,
                {"type": "MonsterNightControll", "fields": {"_playerPos": "player", "_animator": "monster",
                 "_targetObject": "monster", "_speedRun": )" +
            std::to_string(speed) + R"(}}]},
            )" +
            Player(player));
    }
    MonsterNightControll& monster() { return Get<MonsterNightControll>("NightMonster"); }
    Transform& body() { return scene().Find("NightMonster")->transform(); }
    Animator& animator() { return Get<Animator>("NightMonster"); }
    /// The after-photo action the monster handed its target object (the registry calls it).
    void Photographed() { Get<TargetObject>("NightMonster").actionAfterPhoto()(); }
};

TEST_F(NightMonsterTest, APhotoStartsTheChaseOnce) {
    LoadChase("[0, 0, 10]", 3.f);
    StepFrames(5);
    EXPECT_EQ(Get<TargetObject>("NightMonster").typeOfThisObject(), TypeObjectTarget::monsterNight);
    EXPECT_EQ(body().position(), Vec3(0.f)) << "waits until photographed";
    Photographed();
    EXPECT_TRUE(monster().followPlayer());
    EXPECT_EQ(animator().currentStateName(), "Run");
    // Ten frames move the run clip off zero; otherwise a restart would leave the same time and go
    // unnoticed.
    StepFrames(10);
    const float runTime = animator().normalizedTime();
    ASSERT_GT(runTime, 0.f);
    Photographed();
    // No frame is stepped between the two time readings, so exact equality is a fair check that
    // neither call touched the clip.
    monster().FollowPlayer(false);
    EXPECT_EQ(animator().normalizedTime(), runTime) << "the run is not restarted";
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(NightMonsterTest, TheChaseEndsInReachAndNeverPassesThePlayer) {
    const float step = 3.f * static_cast<float>(kChaseStep);
    const struct {
        const char* what;
        const char* player;
        float speed;
        // At 0.05 units a frame, a start at distance 1 ends at 0.95. From 3 units, rounding may
        // cost one more step, so 0.9 to 0.95 is accepted. At 150 units/s a step is 2.5 units;
        // without a clamp the monster would end 1 unit beyond a player 1.5 away.
        float nearest, farthest;  // final distance to the player
    } cases[] = {
        // One last step on the frame the attack starts, then it stands.
        {"exactly in reach", "[0, 0, 1]", 3.f, 1.f - step - 1e-5f, 1.f - step + 1e-5f},
        {"from afar", "[0, 0, 3]", 3.f, 1.f - 2.f * step - 1e-4f, 1.f - step + 1e-4f},
        {"too fast to stop", "[0, 0, 1.5]", 150.f, 0.f, 1e-5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (SceneObject* o : std::vector<SceneObject*>(scene().roots())) scene().Destroy(*o);
        StepFrames(1);
        LoadChase(c.player, c.speed);
        StepFrames(1);
        Photographed();
        // Long enough for the far case, which has 2 units to cover at 3 units/s, about 0.67 s.
        StepSeconds(1.0);
        EXPECT_FALSE(monster().followPlayer());
        EXPECT_TRUE(animator().GetBool("Attack"));
        const Vec3 player = scene().Find("Player")->transform().position();
        const float d = Distance(body().position(), player);
        EXPECT_GE(d, c.nearest);
        EXPECT_LE(d, c.farthest);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(NightMonsterTest, ItPitchesUpTowardsAPlayerAboveAndIdlesAfterItsAttack) {
    LoadChase("[0, 4, 6]", 3.f);
    StepFrames(1);
    Photographed();
    StepFrames(1);
    EXPECT_TRUE(VecNear(body().forward(), Normalize(Vec3(0.f, 4.f, 6.f))));
    // Euler angles are read in 0 to 360 degrees here, so the pitch of about -33.7 degrees shows as
    // about 326.3.
    EXPECT_GT(ToEuler(body().rotation()).x, 270.f) << "a negative pitch looks up";
    // 6.2 units to go at 3 units/s: in reach after about 2.1 s.
    StepSeconds(2.3);
    EXPECT_EQ(animator().currentStateName(), "Attack");
    // The attack clip ends by calling IdleMonster.
    StepSeconds(1.0);
    EXPECT_EQ(animator().currentStateName(), "Idle");
    EXPECT_FALSE(monster().followPlayer());
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace sq
