#pragma once
// A headless scene with the game's own monster, night monster and girl models and their
// animation controllers; objects are written as a scene file would write them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/path/PathTypes.h"
#include "platform/render/RenderTypes.h"
#include "player/PlayerTypes.h"
#include "support/TestScene.h"
#include "quests/talk/TalkTypes.h"
#include "support/SceneFixture.h"
#include "targeting/TargetObject.h"
#include "targeting/TargetingTypes.h"
#include "world/monsters/MonsterTypes.h"

namespace sq::test {

class MonsterScene : public SceneFixture {
protected:
    MonsterScene() {
        RegisterRenderTypes();
        RegisterPathTypes();
        RegisterAnimTypes();
        RegisterPlayerTypes();
        RegisterTargetingTypes();
        RegisterMonsterTypes();
        RegisterTalkTypes();
        AnimationSystem::SetAssetRoot(&GameAssets());
    }
    ~MonsterScene() override { AnimationSystem::SetAssetRoot(nullptr); }

    static const AssetRoot& GameAssets() {
        static const AssetRoot root(SQ_GAME_ASSETS);
        return root;
    }
    /// Loads the objects (a JSON array's members, comma separated) into the scene.
    void Load(const std::string& objects) {
        SceneLoader(GameAssets())
            .LoadText(scene(), R"({"objects": [)" + objects + "]}", "monsters.scene");
    }
    /// A switched-off target object on its own object: the quest manager switches targets on,
    /// and only the callbacks it holds are used here.
    static std::string Target() { return R"({"type": "TargetObject", "enabled": false})"; }
    /// The player hub at a position.
    static std::string Player(const std::string& position) {
        return R"({"id": "player", "name": "Player", "tag": "Player", "position": )" + position +
               R"(, "components": [{"type": "PlayerManager"}]})";
    }

    template <class T>
    T& Get(const std::string& name) {
        SceneObject* o = scene().Find(name);
        T* c = o ? o->GetComponent<T>() : nullptr;
        if (!c) throw std::runtime_error("no such component on " + name);
        return *c;
    }
};

}  // namespace sq::test
