// Cameras, the light and the environment come from the scene's registry in the order a walk over
// the scene would give them, whatever order they were shown in, and only while shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

class RegistryOrderTest : public test::SceneFixture {
protected:
    // An object holding a component of type T, made inactive: it is shown when activated.
    template <class T>
    T& MakeHidden(const char* name, SceneObject* parent = nullptr) {
        SceneObject& o = scene().CreateObject(name, parent);
        o.SetActive(false);
        o.SetTag("MainCamera");
        return *o.AddComponent<T>();
    }
    static std::vector<std::string> Names(const std::vector<Camera*>& cams) {
        std::vector<std::string> out;
        for (const Camera* c : cams) out.push_back(c->gameObject().name());
        return out;
    }
};

TEST_F(RegistryOrderTest, CamerasOfEqualDepthGoInSceneOrderNotTheOrderShown) {
    Camera& a = MakeHidden<Camera>("A");
    Camera& b = MakeHidden<Camera>("B");
    Camera& c = MakeHidden<Camera>("C");
    c.gameObject().SetActive(true);
    b.gameObject().SetActive(true);
    a.gameObject().SetActive(true);
    EXPECT_EQ(Names(Camera::allCameras(scene())), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Camera::main(scene()), &a) << "several tagged: the first in scene order";

    c.depth = -1.f;  // depth first, then scene order
    EXPECT_EQ(Names(Camera::allCameras(scene())), (std::vector<std::string>{"C", "A", "B"}));

    a.gameObject().SetParent(&b.gameObject());  // now after B, before C
    c.depth = 0.f;
    EXPECT_EQ(Names(Camera::allCameras(scene())), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(Camera::main(scene()), &b);

    scene().Destroy(b.gameObject());  // B and its child A take no part from now on
    EXPECT_EQ(Names(Camera::allCameras(scene())), (std::vector<std::string>{"C"}));
    EXPECT_EQ(Camera::main(scene()), &c);
    c.SetEnabled(false);
    EXPECT_TRUE(Camera::allCameras(scene()).empty());
}

TEST_F(RegistryOrderTest, TheFirstLightAndEnvironmentAreTheFirstShownInSceneOrder) {
    Light& first = MakeHidden<Light>("L1");
    Light& second = MakeHidden<Light>("L2");
    Environment& envFirst = MakeHidden<Environment>("E1");
    Environment& envSecond = MakeHidden<Environment>("E2");
    EXPECT_EQ(Light::First(scene()), nullptr);
    EXPECT_EQ(Environment::Current(scene()), nullptr);

    second.gameObject().SetActive(true);
    envSecond.gameObject().SetActive(true);
    EXPECT_EQ(Light::First(scene()), &second);
    EXPECT_EQ(Environment::Current(scene()), &envSecond);

    first.gameObject().SetActive(true);
    envFirst.gameObject().SetActive(true);
    EXPECT_EQ(Light::First(scene()), &first);
    EXPECT_EQ(Environment::Current(scene()), &envFirst);
    EXPECT_EQ(Environment::Current(), &envFirst) << "the current scene's";

    first.SetEnabled(false);
    scene().Destroy(envFirst);
    EXPECT_EQ(Light::First(scene()), &second);
    EXPECT_EQ(Environment::Current(scene()), &envSecond);
}

}  // namespace
}  // namespace sq
