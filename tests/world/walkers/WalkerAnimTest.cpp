// The walkers' look: their animation controller played on both walker models, and the walk cycle
// following a walker that walks and one that is held.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WalkerScene.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/render/RenderTypes.h"
#include "player/PlayerTypes.h"

namespace sq::test {
namespace {

constexpr const char* kController = "anim/walker.anim.json";
const char* const kModels[] = {"models/walker_a.glb", "models/walker_b.glb"};

class WalkerAnimTest : public WalkerFixture {
  protected:
    WalkerAnimTest() : root_(std::make_unique<AssetRoot>(SQ_GAME_ASSETS)) {
        RegisterRenderTypes();
        RegisterAnimTypes();
        RegisterPlayerTypes();
        AnimationSystem::SetAssetRoot(root_.get());
    }
    // AnimationSystem holds a raw pointer to root_, so it is cleared here, before the members are
    // destroyed.
    ~WalkerAnimTest() override { AnimationSystem::SetAssetRoot(nullptr); }

    void LoadGame(const json& objects) {
        SceneLoader(*root_).LoadText(scene(), json{{"objects", objects}}.dump(), "walkers.json");
    }
    /// A model child "Model" with the walkers' controller.
    static json Model(const char* model) {
        return {{"id", "model"},
                {"name", "Model"},
                {"model", model},
                {"components",
                 json::array({{{"type", "Animator"}, {"fields", {{"controller", kController}}}}})}};
    }
    // Looks the object up on every call and dereferences the result unchecked, so "/Walker/Model"
    // must exist with an Animator.
    Animator& animator() { return *scene().FindByPath("/Walker/Model")->GetComponent<Animator>(); }

    std::unique_ptr<AssetRoot> root_;
};

TEST_F(WalkerAnimTest, BothModelsStandWalkAndTalk) {
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        LoadGame(json::array({{{"name", "Walker"}, {"children", json::array({Model(model)})}}}));
        Animator& a = animator();
        ASSERT_TRUE(a.ready()) << LogText();
        EXPECT_EQ(a.currentStateName(), "Idle");
        // Rows build on each other because the Walk bool persists. An empty action only lets time
        // pass: the first 1.3 second wait ends Talk in Idle since Walk is false, the second in
        // Walk since it was set true again.
        const struct {
            const char* action;
            double seconds;
            const char* state;
        } steps[] = {{"walk", 0.1, "Walk"}, {"stand", 0.1, "Idle"}, {"talk", 0.1, "Talk"},
                     {"", 1.3, "Idle"},     {"walk", 0.1, "Walk"},  {"talk", 0.1, "Talk"},
                     {"", 1.3, "Walk"}};
        for (const auto& s : steps) {
            const std::string action = s.action;
            if (action == "walk") a.SetBool("Walk", true);
            if (action == "stand") a.SetBool("Walk", false);
            if (action == "talk") a.SetTrigger("Talk");
            StepSeconds(s.seconds);
            EXPECT_EQ(a.currentStateName(), s.state)
                << "after " << (action.empty() ? "waiting" : action);
        }
        // The next model loads under the same path, so the old walker must be gone before
        // animator() searches again.
        scene().Destroy(*scene().FindByPath("/Walker"));
        StepFrames(1);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_EQ(Warnings(), 0) << LogText();
}

TEST_F(WalkerAnimTest, TheWalkCycleFollowsTheWalkerAndStopsWhileItIsHeld) {
    json walkerObject = Walker(Vec3(0.f), true, true, 1.4f);
    // "model" is the id that Model() gives the child, so the two must match.
    walkerObject["components"].push_back(
        {{"type", "PlayerWalkAnimation"}, {"fields", {{"_animator", "model"}}}});
    walkerObject["children"] = json::array({Model(kModels[0])});
    LoadGame(json::array({Route({Vec3(-10.f, 0.f, 0.f), Vec3(10.f, 0.f, 0.f)}), walkerObject}));
    StepSeconds(0.5);
    EXPECT_EQ(animator().currentStateName(), "Walk");
    // Held in place (as a path walker is while the player touches it): the cycle stops.
    walker().SetEnabled(false);
    // Only NpcMove is disabled; the Animator keeps running and has this time to leave Walk.
    StepSeconds(0.5);
    EXPECT_EQ(animator().currentStateName(), "Idle");
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace sq::test
