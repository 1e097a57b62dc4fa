#include <gtest/gtest.h>

#include <string>

#include "platform/app/ContentRuntime.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

class ContentRuntimeTest : public test::SceneFixture {
protected:
    ContentRuntimeTest() : assets_(SQ_GAME_ASSETS), content_(assets_, /*dummyAudio=*/true) {
        TypeRegistry::Ensure<MeshCollider>();
    }

    std::string ColliderScene(const std::string& mesh, bool active = true) const {
        return R"({"objects": [ {"name": "Floor"},
                                {"name": "Ground", "active": )" + std::string(active ? "true" : "false") +
               R"(, "components": [ {"type": "MeshCollider", "fields": {"mesh": ")" + mesh + R"("}} ]} ]})";
    }

    AssetRoot assets_;
    ContentRuntime content_;
};

// The app, the tests and the benches load a scene alike: a mesh collider has its triangles when
// the load returns, and one whose mesh is not there fails the load as a whole.
TEST_F(ContentRuntimeTest, MeshCollidersLoadWithTheSceneOrTheSceneFails) {
    SceneLoader loader(assets_);
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        const auto roots = loader.LoadText(scene(), ColliderScene("models/ground.glb#Ground", active), "good.json");
        ASSERT_EQ(roots.size(), 2u);
        const MeshCollider* collider = roots[1]->GetComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr);
        ASSERT_NE(collider->sharedMesh(), nullptr);
        EXPECT_EQ(Errors(), 0) << LogText();
    }

    const struct {
        const char* mesh;
        const char* problem;
    } bad[] = {
        {"models/ground.glb#Nope", "is not a node with triangles"},
        {"models/ground.glb", "names no node"},
        {"models/none.glb#Ground", "models/none.glb"},
        {"models/../../outside.glb#Ground", "outside"},
    };
    for (bool active : {true, false}) {
        for (const auto& c : bad) {
            SCOPED_TRACE(std::string(c.mesh) + (active ? " active" : " inactive"));
            const size_t before = scene().AllObjects().size();
            try {
                loader.LoadText(scene(), ColliderScene(c.mesh, active), "bad.json");
                ADD_FAILURE() << "loaded a collider without its mesh";
            } catch (const SceneLoadError& e) {
                EXPECT_EQ(e.path(), "objects[1].components[0].fields.mesh");
                EXPECT_NE(e.expected().find("models/file.glb#NodeName"), std::string::npos) << e.what();
                EXPECT_NE(e.expected().find(c.problem), std::string::npos) << e.what();
            }
            EXPECT_EQ(scene().AllObjects().size(), before) << "a failed load left objects behind";
        }
    }
}

// A collider made after the load (a clone of one in the scene) still finds its triangles.
TEST_F(ContentRuntimeTest, ACloneOfAMeshColliderHasItsMesh) {
    SceneLoader loader(assets_);
    const auto roots = loader.LoadText(scene(), ColliderScene("models/ground.glb#Ground"), "good.json");
    SceneObject& copy = scene().Clone(*roots[1]);
    const MeshCollider* collider = copy.GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_NE(collider->sharedMesh(), nullptr);
    EXPECT_EQ(Errors(), 0) << LogText();
}

// A run that draws nothing reads pictures for their sizes only; a drawing run gets the pixels,
// also after a run without (the cache does not hand the blank copy on).
TEST(ContentRuntimeDrawing, PicturesAreDecodedOnlyWhenDrawn) {
    const AssetRoot assets(SQ_GAME_ASSETS);
    const char* const kPicture = "pictures/target_seen.png";  // 256 x 256, not blank
    auto anyPixelSet = [](const Sprite& s) {
        for (uint8_t b : s.texture()->pixels()) {
            if (b != 0) return true;
        }
        return false;
    };
    for (bool drawn : {false, true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "not drawn");
        const ContentRuntime content(assets, /*dummyAudio=*/true, drawn);
        const std::shared_ptr<Sprite> sprite = Sprite::Load(kPicture);
        EXPECT_EQ(sprite->rect().width, 256.f);
        EXPECT_EQ(sprite->rect().height, 256.f);
        EXPECT_EQ(anyPixelSet(*sprite), drawn);
    }
    // Damaged pictures still fail without drawing: the header is checked.
    const ContentRuntime content(assets, /*dummyAudio=*/true, /*drawn=*/false);
    EXPECT_THROW(Sprite::Load("scenes/meadow.json"), AssetError);
}

}  // namespace
}  // namespace sq
