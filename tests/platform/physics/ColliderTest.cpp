#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

namespace sq::test {
namespace {

using ::testing::ElementsAreArray;

class ColliderTest : public PhysicsFixture {
protected:
    // Casts 100 m straight down on all layers. Tests that go on to read `hit` check the result
    // with ASSERT_TRUE first, so a miss ends the test before the read.
    bool HitsBelow(Vec3 from, RaycastHit& hit) {
        return physics().Raycast(from, Vec3(0.f, -1.f, 0.f), 100.f, PhysicsWorld::kAllLayers, hit);
    }
};

struct FieldsCase {
    const char* type;
    std::vector<std::string> fields;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of FieldsCase; failures then print the type name instead of raw bytes.
void PrintTo(const FieldsCase& c, std::ostream* os) { *os << c.type; }

class ColliderFieldsTest : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(ColliderFieldsTest, SceneFilesKnowEachTypeByNameWithItsFields) {
    // This suite has no scene fixture behind it, so the types are registered here before the
    // lookup.
    RegisterPhysicsTypes();
    const ComponentType* t = TypeRegistry::Find(GetParam().type);
    ASSERT_NE(t, nullptr);
    std::vector<std::string> names;
    for (const auto& f : t->fields) names.push_back(f.name);
    // Order and count both matter: a field that is added, dropped or moved fails the match.
    EXPECT_THAT(names, ElementsAreArray(GetParam().fields));
    EXPECT_TRUE(static_cast<bool>(t->create));
}

INSTANTIATE_TEST_SUITE_P(
    Types, ColliderFieldsTest,
    ::testing::Values(FieldsCase{"BoxCollider", {"isTrigger", "center", "size"}},
                      FieldsCase{"SphereCollider", {"isTrigger", "center", "radius"}},
                      FieldsCase{"CapsuleCollider", {"isTrigger", "center", "radius", "height"}},
                      FieldsCase{"MeshCollider", {"isTrigger", "center", "mesh"}},
                      FieldsCase{"CharacterController",
                                 {"radius", "height", "center", "stepOffset", "slopeLimit", "skinWidth"}},
                      FieldsCase{"RigidBody", {"isKinematic"}}),
    [](const ::testing::TestParamInfo<FieldsCase>& i) { return std::string(i.param.type); });

TEST_F(ColliderTest, DefaultsAreTheUsualOnes) {
    SceneObject& o = scene().CreateObject("o");
    EXPECT_EQ(o.AddComponent<BoxCollider>()->size(), Vec3(1.f));
    EXPECT_EQ(o.AddComponent<SphereCollider>()->radius(), 0.5f);
    auto* capsule = o.AddComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->radius(), 0.5f);
    EXPECT_EQ(capsule->height(), 2.f);
    auto* cc = o.AddComponent<CharacterController>();
    EXPECT_EQ(cc->radius(), 0.3f);
    EXPECT_EQ(cc->height(), 1.6f);
    EXPECT_EQ(cc->center(), Vec3(0.f, 0.8f, 0.f));
    EXPECT_EQ(cc->stepOffset, 0.3f);
    EXPECT_EQ(cc->slopeLimit, 45.f);
    EXPECT_EQ(cc->skinWidth, 0.02f);
    EXPECT_TRUE(o.AddComponent<RigidBody>()->isKinematic);
    EXPECT_EQ(&capsule->attachedObject(), &o);
}

TEST_F(ColliderTest, OnlyShownCollidersAreInTheWorld) {
    SceneObject& parent = scene().CreateObject("Parent");
    SceneObject& child = scene().CreateObject("Child", &parent);
    auto* box = child.AddComponent<BoxCollider>();
    // No frame has run since the box was added, so it must count at once.
    EXPECT_EQ(physics().colliderCount(), 1u);
    box->SetEnabled(false);
    EXPECT_EQ(physics().colliderCount(), 0u);
    box->SetEnabled(true);
    // The box was enabled again first, so the parent's state is the only thing that can take it
    // out here.
    parent.SetActive(false);
    EXPECT_FALSE(box->inWorld());
    parent.SetActive(true);
    EXPECT_TRUE(box->inWorld());
    scene().Destroy(parent);
    // Destroy is given one frame to finish before the count is read.
    StepFrames(1);
    EXPECT_EQ(physics().colliderCount(), 0u);
}

TEST_F(ColliderTest, CloneCollidesWhereItIsAndTheOriginalStays) {
    BoxCollider& box = AddBox("Crate", Vec3(0.f), Vec3(2.f));
    box.isTrigger = false;
    SceneObject& copy = scene().Clone(box.gameObject());
    // With 2 m boxes the copy covers x = 9 to 11 and the original -1 to 1, so each ray below can
    // meet just one of them.
    copy.transform().SetPosition(Vec3(10.f, 0.f, 0.f));
    RaycastHit hit;
    ASSERT_TRUE(HitsBelow(Vec3(10.f, 5.f, 0.f), hit));
    EXPECT_EQ(hit.object, &copy);
    ASSERT_TRUE(HitsBelow(Vec3(0.f, 5.f, 0.f), hit));
    EXPECT_EQ(hit.object, &box.gameObject());
    EXPECT_EQ(physics().colliderCount(), 2u);
}

TEST_F(ColliderTest, MalformedMeshIsRefusedAndThePreviousOneKept) {
    MeshCollider& quad = AddQuad("Floor", Vec3(-1, 0, -1), Vec3(1, 0, -1), Vec3(1, 0, 1), Vec3(-1, 0, 1));
    ASSERT_NE(quad.sharedMesh(), nullptr);
    EXPECT_FALSE(quad.SetMesh({Vec3(0.f), Vec3(1.f)}, {0, 1, 2}));   // index out of range
    EXPECT_FALSE(quad.SetMesh({Vec3(0.f), Vec3(1.f), Vec3(2.f)}, {0, 1}));  // not whole triangles
    EXPECT_EQ(Errors("mesh refused"), 2) << LogText();
    // The six indices from AddQuad make 6 / 3 = 2 triangles. The ray then shows that the shape in
    // the world was kept too, not just the mesh pointer.
    EXPECT_EQ(quad.sharedMesh()->triangleCount(), 2u);
    RaycastHit hit;
    ASSERT_TRUE(HitsBelow(Vec3(0.5f, 3.f, 0.5f), hit));
    EXPECT_NEAR(hit.distance, 3.f, 1e-4f);

    // Nothing else is in the scene, so a miss shows that a null mesh takes the shape away.
    quad.SetMesh(nullptr);
    EXPECT_FALSE(HitsBelow(Vec3(0.5f, 3.f, 0.5f), hit));
}

TEST_F(ColliderTest, MeshIsSharedAndResolvedByNameAtCreation) {
    std::string error;
    const auto shared = CollisionMesh::Create({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 1, 2, 0, 2, 3}, error);
    ASSERT_NE(shared, nullptr) << error;
    std::vector<std::string> asked;
    // The lambda holds references to `asked` and `shared`, so the hook must not outlive this test.
    // No ASSERT stands between installing and clearing it, so an early return can't leave it
    // behind.
    MeshCollider::resolveMesh = [&](MeshCollider& c, const std::string& name) {
        asked.push_back(name);
        if (name != "rock.glb#Rock") return false;
        c.SetMesh(shared);
        return true;
    };
    auto make = [this](const char* mesh, Vec3 at) -> MeshCollider& {
        SceneObject& o = scene().CreateObject(mesh);
        o.transform().SetPosition(at);
        {
            // Fields are set before the creation step, as the scene loader does.
            Scene::LoadBatch batch(scene());
            o.AddComponent<MeshCollider>()->mesh = mesh;
        }
        // Looked up after the batch has closed, when the name has been through the creation step.
        return *o.GetComponent<MeshCollider>();
    };
    MeshCollider& a = make("rock.glb#Rock", Vec3(0.f));
    MeshCollider& b = make("rock.glb#Rock", Vec3(5.f, 0.f, 0.f));
    MeshCollider& missing = make("rock.glb#Nothing", Vec3(10.f, 0.f, 0.f));
    // With the hook gone, the next object has a mesh name but nothing to resolve it, which gives
    // the second error counted below.
    MeshCollider::resolveMesh = nullptr;
    make("rock.glb#Rock", Vec3(15.f, 0.f, 0.f));

    // The rock is asked for twice: the resolver runs once per collider, and sharing comes from it
    // handing out one mesh. The fourth object adds no entry.
    EXPECT_EQ(asked, (std::vector<std::string>{"rock.glb#Rock", "rock.glb#Rock", "rock.glb#Nothing"}));
    EXPECT_EQ(a.sharedMesh(), shared);
    EXPECT_EQ(b.sharedMesh(), shared);
    EXPECT_EQ(missing.sharedMesh(), nullptr);
    EXPECT_EQ(Errors("'rock.glb#Nothing' was not found"), 1) << LogText();
    EXPECT_EQ(Errors("no mesh resolver is installed"), 1) << LogText();
    RaycastHit hit;
    // b's quad spans x = 4 to 6 and a's -1 to 1, so a hit at 5.5 shows that the shared mesh
    // collides at b's own place.
    ASSERT_TRUE(HitsBelow(Vec3(5.5f, 2.f, 0.f), hit));
    EXPECT_EQ(hit.collider, &b);
}

TEST_F(ColliderTest, LayerMatrixIsSymmetricAndChecksItsLayers) {
    PhysicsWorld& w = physics();
    EXPECT_TRUE(w.GetLayerCollision(3, 7));
    w.SetLayerCollision(7, 3, false);
    EXPECT_FALSE(w.GetLayerCollision(3, 7));
    EXPECT_FALSE(w.GetLayerCollision(7, 3));
    // Bit n of a layer's mask says whether it collides with layer n, so one call clears bit 7 for
    // layer 3 and bit 3 for layer 7.
    EXPECT_EQ(w.CollisionMask(3), ~(1u << 7));
    EXPECT_EQ(w.CollisionMask(7), ~(1u << 3));
    w.SetLayerCollision(3, 3, false);
    EXPECT_EQ(w.CollisionMask(3), ~((1u << 7) | (1u << 3)));
    // A mask has 32 bits, so 32 is the first layer out of range; the call must log and leave the
    // mask as it was.
    w.SetLayerCollision(3, 32, false);
    EXPECT_EQ(Errors("layers run from 0 to 31"), 1);
    EXPECT_EQ(w.CollisionMask(3), ~((1u << 7) | (1u << 3)));
}

TEST_F(ColliderTest, ControllerIgnoresCollidersOnLayersItDoesNotInteractWith) {
    AddGround();
    BoxCollider& glass = AddBox("Glass", Vec3(0.f, 1.f, 2.f), Vec3(4.f, 2.f, 0.2f));
    glass.gameObject().SetLayer(4);
    CharacterController& cc = AddController("Player", Vec3(0.f, 0.02f, 0.f));
    cc.gameObject().SetLayer(2);
    physics().SetLayerCollision(2, 4, false);
    // The glass fills z = 1.9 to 2.1 across the path, so reaching z = 4 means it was ignored.
    cc.Move(Vec3(0.f, -0.01f, 4.f));
    EXPECT_NEAR(cc.transform().position().z, 4.f, 1e-4f);
    physics().SetLayerCollision(2, 4, true);
    cc.Move(Vec3(0.f, -0.01f, -4.f));
    // On the way back it meets the face at z = 2.1; radius 0.3 and skin 0.02 stop it near 2.42,
    // while a free move would end at 0.
    EXPECT_GT(cc.transform().position().z, 2.f);
}

TEST_F(ColliderTest, RigidBodyThatIsNotKinematicWarns) {
    SceneObject& o = scene().CreateObject("Body");
    {
        // isKinematic defaults to true, so it must be cleared inside the batch for the creation
        // step to find it false.
        Scene::LoadBatch batch(scene());
        o.AddComponent<RigidBody>()->isKinematic = false;
    }
    EXPECT_EQ(Warnings("bodies are kinematic only"), 1);
}

}  // namespace
}  // namespace sq::test
