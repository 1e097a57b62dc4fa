#include <gtest/gtest.h>

#include <string>

#include "MonsterScene.h"
#include "core/IActiveTalk.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "quests/talk/GirlController.h"
#include "quests/talk/MonsterNightNpc.h"
#include "world/monsters/LightController.h"

namespace sq {
namespace {

class TalkTest : public test::MonsterScene {
protected:
    /// What the quest giver does on acceptance: the object's talker, through the interface.
    static void Accept(Component& talker) {
        // A cross-cast from the component to the interface, null if the component doesn't
        // implement it. The assertion then ends only this helper, not the calling test.
        auto* talk = dynamic_cast<IActiveTalk*>(&talker);
        ASSERT_NE(talk, nullptr) << talker.DebugName();
        talk->TalkAction();
    }
};

TEST_F(TalkTest, TheGirlPosesWhileLockedAndTalksWhenHerQuestIsAccepted) {
    Load(R"({"id": "girl", "name": "Girl", "model": "models/girl.glb", "components": [
            {"type": "GirlController", "fields": {"_targetObject": "girl", "_animator": "girl"}},
            {"type": "Animator", "fields": {"controller": "anim/girl.anim.json"}},
            )" +
         Target() + "]}");
    StepFrames(1);
    auto& target = Get<TargetObject>("Girl");
    auto& animator = Get<Animator>("Girl");
    EXPECT_EQ(target.typeOfThisObject(), TypeObjectTarget::girl);
    const Callback<bool> framing = target.targetCamera();
    ASSERT_TRUE(framing.Alive());
    EXPECT_FALSE(target.actionAfterPhoto());

    framing(true);
    EXPECT_TRUE(animator.GetBool("Style"));
    StepSeconds(1.0);
    EXPECT_EQ(animator.currentStateName(), "PoseHold") << "the pose, then held";
    framing(false);
    EXPECT_FALSE(animator.GetBool("Style"));
    StepFrames(1);
    EXPECT_EQ(animator.currentStateName(), "Idle");

    Accept(Get<GirlController>("Girl"));
    StepFrames(1);
    EXPECT_EQ(animator.currentStateName(), "Talk");
    StepSeconds(1.5);
    EXPECT_EQ(animator.currentStateName(), "Idle") << "one talk, then back to idle";
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(TalkTest, TheNightGiverTalksAndNightFallsInTheSameCall) {
    Load(R"({"id": "env", "name": "Environment", "components": [{"type": "Environment"}]},
        {"id": "sun", "name": "Sun", "components": [{"type": "Light", "fields": {"intensity": 0.65}}]},
        {"name": "Night", "components": [{"type": "LightController", "fields": {
            "_light": "sun", "skybox": "env", "startValue": 0.6, "endValue": 0.2}}]},
        {"id": "giver", "name": "Giver", "model": "models/girl.glb", "components": [
            {"type": "MonsterNightNpc", "fields": {"_animator": "giver"}},
            {"type": "Animator", "fields": {"controller": "anim/girl.anim.json"}}]})");
    StepFrames(1);
    Accept(Get<MonsterNightNpc>("Giver"));
    // The fade's first step runs inside the call.
    EXPECT_FLOAT_EQ(Get<Light>("Sun").intensity, 0.6f);
    StepFrames(1);
    EXPECT_EQ(Get<Animator>("Giver").currentStateName(), "Talk");
    StepSeconds(2.5);
    EXPECT_FLOAT_EQ(Get<Light>("Sun").intensity, 0.2f);
    EXPECT_FLOAT_EQ(Get<Environment>("Environment").skyMaterial().GetFloat("_Exposure"), 0.2f);
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace sq
