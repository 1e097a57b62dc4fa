#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace sq::test {
namespace {

// Bullet's ray casts against convex shapes converge to within this (metres).
constexpr float kRayTolerance = 0.001f;

class RaycastTest : public PhysicsFixture {};

TEST_F(RaycastTest, ClosestHitGivesPointNormalDistanceColliderAndObject) {
    BoxCollider& near = AddBox("Near", Vec3(0.f, 0.f, 10.f), Vec3(2.f));
    AddBox("Far", Vec3(0.f, 0.f, 20.f), Vec3(2.f));
    RaycastHit hit;
    // The direction needs no normalising.
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), Vec3(0.f, 0.f, 5.f), 100.f, PhysicsWorld::kAllLayers, hit));
    // Near's face is at z = 10 - 1 = 9. The distance is in metres although the direction has
    // length 5; counted in direction lengths it would be 1.8.
    EXPECT_NEAR(hit.distance, 9.f, kRayTolerance);
    EXPECT_NEAR(hit.point.z, 9.f, kRayTolerance);
    EXPECT_NEAR(hit.normal.z, -1.f, kRayTolerance);
    EXPECT_EQ(hit.collider, &near);
    EXPECT_EQ(hit.object, &near.gameObject());

    EXPECT_FALSE(physics().Raycast(Vec3(0.f), Vec3(0.f), 100.f, PhysicsWorld::kAllLayers, hit)) << "zero direction";
    EXPECT_FALSE(physics().Raycast(Vec3(0.f), Vec3(0.f, 0.f, -1.f), 100.f, PhysicsWorld::kAllLayers, hit)) << "behind";
}

struct FilterCase {
    const char* name;
    float maxDistance;
    uint32_t mask;
    bool hitTriggers;
    const char* expected;  // object hit, or "" for none
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

// RaycastTest already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second copy of that base.
class RaycastFilterTest : public RaycastTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(RaycastFilterTest, MaskDistanceAndTriggersDecideWhatIsHit) {
    const FilterCase& c = GetParam();
    // The three boxes stand in one line with front faces at 99, 299 and 599 m, so the filters
    // decide which is the first to count.
    AddBox("Trigger", Vec3(0.f, 0.f, 100.f), Vec3(2.f), true);
    AddBox("OnLayer5", Vec3(0.f, 0.f, 300.f), Vec3(2.f)).gameObject().SetLayer(5);
    AddBox("Target", Vec3(0.f, 0.f, 600.f), Vec3(2.f));
    RaycastHit hit;
    const bool got = physics().Raycast(Vec3(0.f), Vec3(0.f, 0.f, 1.f), c.maxDistance, c.mask, hit, c.hitTriggers);
    // On a miss hit.object is not read; an empty name stands for no hit, as in the cases that
    // expect none.
    EXPECT_EQ(got ? hit.object->name() : std::string(), c.expected);
}

constexpr uint32_t kAllButLayer5 = ~(1u << 5);

// With triggers the ray stops at 99; without them the layer 5 box at 299 comes next, and with that
// layer masked too, the target at 599. OnlyLayer5 leaves triggers on, so the mask alone rejects
// the first box. The target's face at 599 is beyond a limit of 500 but within 700, and a limit of
// 0 hits nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastFilterTest,
    ::testing::Values(FilterCase{"TriggerFirst", 1000.f, PhysicsWorld::kAllLayers, true, "Trigger"},
                      FilterCase{"TriggersIgnored", 1000.f, PhysicsWorld::kAllLayers, false, "OnLayer5"},
                      FilterCase{"LayerMasked", 1000.f, kAllButLayer5, false, "Target"},
                      FilterCase{"OnlyLayer5", 1000.f, 1u << 5, true, "OnLayer5"},
                      FilterCase{"TargetAt600BeyondMax500", 500.f, kAllButLayer5, false, ""},
                      FilterCase{"TargetWithinMax700", 700.f, kAllButLayer5, false, "Target"},
                      FilterCase{"NoLength", 0.f, PhysicsWorld::kAllLayers, true, ""},
                      FilterCase{"Unlimited", Physics::kInfinity, kAllButLayer5, false, "Target"}),
    [](const ::testing::TestParamInfo<FilterCase>& i) { return std::string(i.param.name); });

struct ShapeCase {
    const char* name;
    // A function rather than a ready object, because the cases are made before any test has a
    // scene; the test calls it with its own.
    std::function<void(Scene&)> build;
    Vec3 origin;
    Vec3 direction;
    float expectedDistance;
    Vec3 expectedNormal;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// Makes an object with one T on it (for building cases).
template <class T>
T& Make(Scene& s, Vec3 position, Vec3 euler = Vec3(0.f), Vec3 scale = Vec3(1.f)) {
    SceneObject& o = s.CreateObject("Shape");
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    o.transform().SetLocalScale(scale);
    // The collider is added last, so the object already has its pose and scale when the component
    // is created.
    return *o.AddComponent<T>();
}

class RaycastShapeTest : public RaycastTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RaycastShapeTest, HitsTheShapeWhereItIsWithItsScaleAndRotation) {
    const ShapeCase& c = GetParam();
    c.build(scene());
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(c.origin, c.direction, 100.f, PhysicsWorld::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, c.expectedDistance, kRayTolerance);
    // Two unit normals give 1 when they agree and -1 when one is flipped. A dot of 0.999 lets them
    // differ by about 2.6 degrees.
    EXPECT_NEAR(glm::dot(hit.normal, c.expectedNormal), 1.f, kRayTolerance) << hit.normal;
}

const Vec3 kDown(0.f, -1.f, 0.f);
const Vec3 kUp(0.f, 1.f, 0.f);

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastShapeTest,
    ::testing::Values(
        ShapeCase{"ScaledSphereUsesLargestAxis",
                  [](Scene& s) { Make<SphereCollider>(s, Vec3(0.f, 0.f, 10.f), Vec3(0.f), Vec3(1.f, 2.f, 1.f)); },
                  Vec3(0.f), Vec3(0.f, 0.f, 1.f), 9.f, Vec3(0.f, 0.f, -1.f)},
        ShapeCase{"BoxScaledAndTurned",
                  // 1 x 1 x 4 after scale, turned 90 degrees: 4 m along X.
                  [](Scene& s) { Make<BoxCollider>(s, Vec3(0.f), Vec3(0.f, 90.f, 0.f), Vec3(1.f, 1.f, 4.f)); },
                  Vec3(-10.f, 0.f, 0.f), Vec3(1.f, 0.f, 0.f), 8.f, Vec3(-1.f, 0.f, 0.f)},
        ShapeCase{"BoxCenterOffsetTurnsWithObject",
                  [](Scene& s) {
                      Make<BoxCollider>(s, Vec3(0.f), Vec3(0.f, 90.f, 0.f)).SetCenter(Vec3(0.f, 0.f, 3.f));
                  },
                  // Local +Z is world +X after the turn: the box sits at x = 3.
                  Vec3(3.f, 10.f, 0.f), kDown, 9.5f, kUp},
        ShapeCase{"CapsuleStandsAlongLocalY",
                  [](Scene& s) { Make<CapsuleCollider>(s, Vec3(0.f)); },
                  Vec3(0.f, 5.f, 0.f), kDown, 4.f, kUp},
        ShapeCase{"CapsuleRolledLiesFlat",
                  [](Scene& s) { Make<CapsuleCollider>(s, Vec3(0.f), Vec3(0.f, 0.f, 90.f)); },
                  Vec3(0.f, 5.f, 0.f), kDown, 4.5f, kUp},
        ShapeCase{"MeshScaledWithObject",
                  [](Scene& s) {
                      auto& m = Make<MeshCollider>(s, Vec3(0.f, 1.f, 0.f), Vec3(0.f), Vec3(1.f, 2.f, 1.f));
                      m.SetMesh({{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}, {0, 1, 2, 0, 2, 3});
                  },
                  // Local y = 1 at scale 2 sits at world y = 3.
                  Vec3(0.5f, 10.f, 0.5f), kDown, 7.f, kUp},
        ShapeCase{"MeshBackFaceFromBelow",
                  [](Scene& s) {
                      Make<MeshCollider>(s, Vec3(0.f)).SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                                                                   {0, 1, 2, 0, 2, 3});
                  },
                  Vec3(0.2f, -2.f, 0.3f), kUp, 2.f, kDown},
        ShapeCase{"ChildOfScaledTurnedParent",
                  [](Scene& s) {
                      auto& parentBox = Make<BoxCollider>(s, Vec3(0.f, 0.f, 50.f), Vec3(0.f, 90.f, 0.f), Vec3(2.f));
                      SceneObject& child = s.CreateObject("Child", &parentBox.gameObject());
                      child.transform().SetLocalPosition(Vec3(0.f, 0.f, 5.f));  // world (10, 0, 50)
                      child.AddComponent<SphereCollider>();                       // radius 0.5 * 2
                      parentBox.SetEnabled(false);
                  },
                  Vec3(10.f, 10.f, 50.f), kDown, 9.f, kUp}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST_F(RaycastTest, SeesChangesMadeThisFrameWithoutAStep) {
    BoxCollider& box = AddBox("Box", Vec3(0.f, 0.f, 10.f), Vec3(2.f));
    RaycastHit hit;
    const Vec3 fwd(0.f, 0.f, 1.f);
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), fwd, 100.f, PhysicsWorld::kAllLayers, hit));

    box.transform().SetPosition(Vec3(0.f, 0.f, 30.f));
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), fwd, 100.f, PhysicsWorld::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 29.f, kRayTolerance) << "moved";

    box.SetSize(Vec3(10.f));
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), fwd, 100.f, PhysicsWorld::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 25.f, kRayTolerance) << "resized";

    box.gameObject().SetLayer(3);
    EXPECT_FALSE(physics().Raycast(Vec3(0.f), fwd, 100.f, ~(1u << 3), hit)) << "layer changed";

    box.SetEnabled(false);
    EXPECT_FALSE(physics().Raycast(Vec3(0.f), fwd, 100.f, PhysicsWorld::kAllLayers, hit)) << "disabled";
    box.SetEnabled(true);
    scene().Destroy(box.gameObject());
    EXPECT_FALSE(physics().Raycast(Vec3(0.f), fwd, 100.f, PhysicsWorld::kAllLayers, hit)) << "marked for destroy";
}

// A sphere of radius 1 on the object "S", under a parent "P" at the origin; each case changes
// something after a first ray has synced the world, and the next ray along +z from the origin
// must see the change (the distance to the first surface hit, or no hit).
struct ChangeCase {
    const char* name;
    std::function<void(Scene& s, SceneObject& parent, SceneObject& other, SphereCollider& sphere)> change;
    bool hits;
    float distance;
};

class RaycastChangeTest : public RaycastTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(RaycastChangeTest, ARayAfterAChangeSeesIt) {
    const ChangeCase& c = GetParam();
    SceneObject& parent = scene().CreateObject("P");
    SceneObject& other = scene().CreateObject("Q");
    other.transform().SetPosition(Vec3(0.f, 50.f, 0.f));
    SceneObject& child = scene().CreateObject("S", &parent);
    child.transform().SetLocalPosition(Vec3(0.f, 0.f, 10.f));
    SphereCollider& sphere = *child.AddComponent<SphereCollider>();
    sphere.SetRadius(1.f);
    RaycastHit hit;
    const Vec3 fwd(0.f, 0.f, 1.f);
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), fwd, 100.f, PhysicsWorld::kAllLayers, hit));
    ASSERT_NEAR(hit.distance, 9.f, kRayTolerance);

    c.change(scene(), parent, other, sphere);
    ASSERT_EQ(physics().Raycast(Vec3(0.f), fwd, 100.f, PhysicsWorld::kAllLayers, hit), c.hits);
    if (c.hits) {
        EXPECT_NEAR(hit.distance, c.distance, kRayTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RaycastChangeTest,
    ::testing::Values(
        ChangeCase{"ParentMoved", [](Scene&, SceneObject& p, SceneObject&, SphereCollider&) {
                       p.transform().SetPosition(Vec3(0.f, 0.f, 5.f));
                   }, true, 14.f},
        ChangeCase{"ParentScaled", [](Scene&, SceneObject& p, SceneObject&, SphereCollider&) {
                       p.transform().SetLocalScale(Vec3(2.f));  // centre at 20, radius 2
                   }, true, 18.f},
        ChangeCase{"ParentTurnedAway", [](Scene&, SceneObject& p, SceneObject&, SphereCollider&) {
                       p.transform().SetEulerAngles(Vec3(0.f, 90.f, 0.f));
                   }, false, 0.f},
        ChangeCase{"ReparentedKeepingWorldPose", [](Scene&, SceneObject&, SceneObject& q, SphereCollider& s) {
                       s.gameObject().SetParent(&q);
                       q.transform().SetPosition(Vec3(0.f, 50.f, 50.f));  // its new parent moves it
                   }, true, 59.f},
        ChangeCase{"ReparentedKeepingLocalPose", [](Scene&, SceneObject&, SceneObject& q, SphereCollider& s) {
                       s.gameObject().SetParent(&q, false);  // local (0, 0, 10) under (0, 50, 0)
                   }, false, 0.f},
        ChangeCase{"OldParentMovedAfterReparenting", [](Scene&, SceneObject& p, SceneObject& q, SphereCollider& s) {
                       s.gameObject().SetParent(&q);
                       p.transform().SetPosition(Vec3(0.f, 0.f, 30.f));  // no longer its parent
                   }, true, 9.f},
        ChangeCase{"MovedWhileHiddenThenShown", [](Scene&, SceneObject& p, SceneObject&, SphereCollider& s) {
                       s.SetEnabled(false);
                       p.transform().SetPosition(Vec3(0.f, 0.f, 20.f));
                       s.SetEnabled(true);
                   }, true, 29.f},
        ChangeCase{"ParentDestroyedAfterItWasReparentedAway",
                   [](Scene& sc, SceneObject& p, SceneObject& q, SphereCollider& s) {
                       s.gameObject().SetParent(&q, false);
                       s.gameObject().transform().SetLocalPosition(Vec3(0.f, -50.f, 40.f));
                       sc.Destroy(p);
                       sc.Tick();  // p is gone; its transform must not be watched any more
                   }, true, 39.f},
        ChangeCase{"RadiusChanged", [](Scene&, SceneObject&, SceneObject&, SphereCollider& s) { s.SetRadius(3.f); },
                   true, 7.f},
        ChangeCase{"CenterChanged", [](Scene&, SceneObject&, SceneObject&, SphereCollider& s) {
                       s.SetCenter(Vec3(0.f, 0.f, 4.f));
                   }, true, 13.f}),
    [](const ::testing::TestParamInfo<ChangeCase>& i) { return std::string(i.param.name); });

TEST_F(RaycastTest, ShapeSettersOfEveryKindAreSeenByTheNextRay) {
    const Vec3 down(0.f, -1.f, 0.f);
    RaycastHit hit;
    // Each shape stands at its own x; a ray straight down at x meets its top. The first ray only
    // syncs the world (it may miss: a wider shape is what makes the second one hit).
    BoxCollider& box = Make<BoxCollider>(scene(), Vec3(0.f));
    CapsuleCollider& capsule = Make<CapsuleCollider>(scene(), Vec3(10.f, 0.f, 0.f));
    CharacterController& cc = *scene().CreateObject("CC").AddComponent<CharacterController>();
    cc.transform().SetPosition(Vec3(20.f, 0.f, 0.f));
    const struct {
        const char* name;
        float x;
        std::function<void()> change;
        float top;  // world y of the top after the change
    } cases[] = {
        {"box size", 0.f, [&] { box.SetSize(Vec3(1.f, 6.f, 1.f)); }, 3.f},
        {"capsule height", 10.f, [&] { capsule.SetHeight(8.f); }, 4.f},
        // Off the axis by 0.8: the round top of radius 1 whose centre is at 4 - 1.
        {"capsule radius", 10.8f, [&] { capsule.SetRadius(1.f); }, 3.f + 0.6f},
        {"controller height", 20.f, [&] { cc.SetHeight(4.f); }, 0.8f + 2.f},
        // Off the axis by 0.4: the round top of radius 0.5 whose centre is at 2.8 - 0.5.
        {"controller radius", 20.4f, [&] { cc.SetRadius(0.5f); }, 2.3f + 0.3f},
        {"controller centre", 20.f, [&] { cc.SetCenter(Vec3(0.f, 3.f, 0.f)); }, 3.f + 2.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = physics().Raycast(Vec3(c.x, 20.f, 0.f), down, 100.f, PhysicsWorld::kAllLayers, hit);
        EXPECT_FALSE(before && std::fabs(hit.point.y - c.top) < kRayTolerance) << "already there before the change";
        c.change();
        ASSERT_TRUE(physics().Raycast(Vec3(c.x, 20.f, 0.f), down, 100.f, PhysicsWorld::kAllLayers, hit));
        EXPECT_NEAR(hit.point.y, c.top, kRayTolerance);
    }
}

TEST_F(RaycastTest, QueryBatchSyncsOnceAtItsStart) {
    BoxCollider& box = AddBox("Box", Vec3(0.f, 0.f, 10.f), Vec3(2.f));
    RaycastHit hit;
    const Vec3 fwd(0.f, 0.f, 1.f);
    box.transform().SetPosition(Vec3(0.f, 0.f, 20.f));
    // The box moved to 20 before the batch began, so the sync at its start takes that in: 20 - 1 =
    // 19. The batch stays open until the end of the test.
    PhysicsWorld::QueryBatch batch(physics());
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), fwd, 100.f, PhysicsWorld::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 19.f, kRayTolerance);
    box.transform().SetPosition(Vec3(0.f, 0.f, 40.f));
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), fwd, 100.f, PhysicsWorld::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 19.f, kRayTolerance) << "inside a batch only an explicit sync moves it";
    // Brings the move to 40 into the batch that is still open: 40 - 1 = 39.
    physics().SyncTransforms();
    ASSERT_TRUE(physics().Raycast(Vec3(0.f), fwd, 100.f, PhysicsWorld::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 39.f, kRayTolerance);
}

// A mixed field of shapes for comparing what rays see in differently built worlds.
struct FieldShape {
    int kind;  // 0 box, 1 sphere, 2 capsule
    Vec3 position;
    Vec3 euler;
    // Build reads this differently by kind: the box's width, with half of it as depth; the
    // sphere's diameter; half the capsule's height.
    float size;
};

// Kinds go round in turn, so 150 shapes are 50 of each. The generator is passed by reference and
// the tests go on drawing from it, so changing the draws here also changes their rays.
std::vector<FieldShape> MakeField(int count, std::mt19937& rng) {
    std::uniform_real_distribution<float> place(-30.f, 30.f), height(0.f, 4.f), turn(0.f, 360.f), size(0.3f, 3.f);
    std::vector<FieldShape> out;
    for (int i = 0; i < count; ++i) out.push_back({i % 3, Vec3(place(rng), height(rng), place(rng)), Vec3(0.f, turn(rng), turn(rng)), size(rng)});
    return out;
}

SceneObject& Build(Scene& s, const FieldShape& f, int index) {
    SceneObject& o = s.CreateObject("Shape" + std::to_string(index));
    o.transform().SetPosition(f.position);
    o.transform().SetEulerAngles(f.euler);
    if (f.kind == 0) o.AddComponent<BoxCollider>()->SetSize(Vec3(f.size, 1.f, 0.5f * f.size));
    if (f.kind == 1) o.AddComponent<SphereCollider>()->SetRadius(0.5f * f.size);
    if (f.kind == 2) o.AddComponent<CapsuleCollider>()->SetHeight(2.f * f.size);
    return o;
}

using RayResults = std::vector<std::pair<std::string, float>>;

// Gives one entry per ray, in order, with a miss as an empty name and 0, so results from two
// worlds line up index by index.
RayResults CastAll(Scene& s, const std::vector<std::pair<Vec3, Vec3>>& rays) {
    RayResults out;
    PhysicsWorld& w = s.GetOrAddSystem<PhysicsWorld>();
    for (const auto& [from, dir] : rays) {
        RaycastHit hit;
        if (w.Raycast(from, dir, 80.f, PhysicsWorld::kAllLayers, hit)) {
            out.emplace_back(hit.object->name(), hit.distance);
        } else {
            out.emplace_back("", 0.f);
        }
    }
    return out;
}

TEST_F(RaycastTest, SettledMovedAndRemovedCollidersAreSeenAsInAFreshWorld) {
    std::mt19937 rng(7);
    std::vector<FieldShape> field = MakeField(150, rng);
    std::uniform_real_distribution<float> place(-30.f, 30.f), height(0.2f, 3.f), dir(-1.f, 1.f);
    std::vector<std::pair<Vec3, Vec3>> rays;
    // The smaller y part tends to keep rays low, along a field that spreads 60 m sideways but only
    // about 4 m up.
    for (int i = 0; i < 400; ++i) rays.push_back({Vec3(place(rng), height(rng), place(rng)), Vec3(dir(rng), 0.3f * dir(rng), dir(rng))});

    std::vector<SceneObject*> objects;
    for (size_t i = 0; i < field.size(); ++i) objects.push_back(&Build(scene(), field[i], static_cast<int>(i)));
    const RayResults fresh = CastAll(scene(), rays);
    // Two lists of nothing but misses would compare equal and prove nothing, so the hits are
    // counted first.
    int hits = 0;
    for (const auto& r : fresh) hits += !r.first.empty();
    ASSERT_GT(hits, 50) << "the rays must meet the field";

    StepFrames(6);  // everything settles into the ray tree
    EXPECT_EQ(CastAll(scene(), rays), fresh);

    // Some move, some are switched off, some are destroyed; the rest stay settled.
    for (int i = 0; i < 10; ++i) {
        // The stored field is moved along with the object, since the comparison world is built
        // from it.
        field[i].position += Vec3(3.f, 0.5f, -2.f);
        objects[i]->transform().SetPosition(field[i].position);
    }
    for (int i = 10; i < 20; ++i) objects[i]->GetComponent<Collider>()->SetEnabled(false);
    // The scene owns these objects, so their entries in `objects` are not used again after this.
    for (int i = 20; i < 25; ++i) scene().Destroy(*objects[i]);
    StepFrames(1);
    // Taken one frame after the changes and compared again 40 frames later, so the answer is
    // checked both before and after the movers settle.
    const RayResults changed = CastAll(scene(), rays);
    StepFrames(40);  // the moved ones settle again and the tree is rebuilt
    EXPECT_EQ(CastAll(scene(), rays), changed);

    RayResults expected;
    {
        Scene other;
        for (size_t i = 0; i < field.size(); ++i) {
            // Leaves out 10 to 24, the disabled and the destroyed alike, so 135 shapes remain
            // under their original numbers.
            if (i < 10 || i >= 25) Build(other, field[i], static_cast<int>(i));
        }
        expected = CastAll(other, rays);
    }
    // The second Scene has come and gone by now, so the fixture's scene is made current
    // explicitly.
    scene().MakeCurrent();
    EXPECT_EQ(changed, expected);
}

// Many colliders moving every frame get a tree of their own, refitted as they move and rebuilt
// now and then; rays through it must match a world built at the final poses, also after some
// leave and others join the movers.
TEST_F(RaycastTest, ManyMovingCollidersAreSeenAsInAFreshWorld) {
    std::mt19937 rng(11);
    std::vector<FieldShape> field = MakeField(150, rng);
    std::uniform_real_distribution<float> place(-30.f, 30.f), height(0.2f, 3.f), dir(-1.f, 1.f), step(-0.4f, 0.4f);
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 400; ++i) rays.push_back({Vec3(place(rng), height(rng), place(rng)), Vec3(dir(rng), 0.3f * dir(rng), dir(rng))});

    std::vector<SceneObject*> objects;
    for (size_t i = 0; i < field.size(); ++i) objects.push_back(&Build(scene(), field[i], static_cast<int>(i)));
    StepFrames(6);  // all settled
    constexpr size_t kMovers = 100;  // well past the count tested one by one
    constexpr int kFrames = 40;      // past a rebuild of the movers' tree
    for (int frame = 0; frame < kFrames; ++frame) {
        // Halfway, the first ten stop (they settle into the main tree) and ten more start.
        const size_t first = frame < kFrames / 2 ? 0 : 10;
        // Frames 0 to 19 move shapes 0 to 99 and frames 20 to 39 move 10 to 109, so 110 to 149
        // stay settled throughout.
        for (size_t i = first; i < kMovers + first; ++i) {
            field[i].position += Vec3(step(rng), 0.f, step(rng));
            objects[i]->transform().SetPosition(field[i].position);
        }
        if (frame % 3 == 0) StepFrames(1);  // rays between physics steps, too
        // Steps come every third frame and checks every fifth: frames 0, 15 and 30 check right
        // after a step, while 5, 10, 20, 25 and 35 check moves that no step has seen.
        if (frame % 5 != 0) continue;
        RayResults expected;
        {
            Scene other;
            // Uses the updated positions and runs no frame, so the expected result doesn't depend
            // on shapes settling.
            for (size_t i = 0; i < field.size(); ++i) Build(other, field[i], static_cast<int>(i));
            expected = CastAll(other, rays);
        }
        scene().MakeCurrent();
        ASSERT_EQ(CastAll(scene(), rays), expected) << "frame " << frame;
    }
}

TEST_F(RaycastTest, PhysicsRaycastUsesTheCurrentScene) {
    AddBox("Box", Vec3(0.f, 0.f, 10.f), Vec3(2.f));
    RaycastHit hit;
    // This overload takes no scene or world, so it can find the box only through the scene that is
    // current, here the fixture's.
    ASSERT_TRUE(Physics::Raycast(Vec3(0.f), Vec3(0.f, 0.f, 1.f), hit));
    EXPECT_EQ(hit.object->name(), "Box");
}

}  // namespace
}  // namespace sq::test
