// Sphere casts and sphere overlaps: what a camera pulled in front of an obstacle relies on.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsTestSupport.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

namespace sq::test {
namespace {

// Bullet's convex casts converge to within this (metres).
constexpr float kCastTolerance = 0.005f;

class SphereQueryTest : public PhysicsFixture {};

TEST_F(SphereQueryTest, ACastStopsWhereTheSphereFirstTouches) {
    // A 2 m box whose near face is at z = 9; a sphere of 0.5 m touches it with its centre at 8.5.
    BoxCollider& near = AddBox("Near", Vec3(0.f, 0.f, 10.f), Vec3(2.f));
    AddBox("Far", Vec3(0.f, 0.f, 20.f), Vec3(2.f));
    RaycastHit hit;
    ASSERT_TRUE(physics().SphereCast(Vec3(0.f), 0.5f, Vec3(0.f, 0.f, 3.f), 100.f, PhysicsWorld::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 8.5f, kCastTolerance);
    EXPECT_NEAR(hit.point.z, 9.f, kCastTolerance);
    EXPECT_NEAR(hit.normal.z, -1.f, kCastTolerance);
    EXPECT_EQ(hit.collider, &near);
    EXPECT_EQ(hit.object, &near.gameObject());

    // Passing beside the box: a ray 1.3 m off its axis misses it, a sphere of 0.5 m grazes it.
    ASSERT_TRUE(physics().SphereCast(Vec3(1.3f, 0.f, 0.f), 0.5f, Vec3(0.f, 0.f, 1.f), 100.f,
                                     PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.collider, &near);
    EXPECT_FALSE(physics().Raycast(Vec3(1.3f, 0.f, 0.f), Vec3(0.f, 0.f, 1.f), 15.f, PhysicsWorld::kAllLayers, hit));
}

TEST_F(SphereQueryTest, CastsSkipTriggersMaskedLayersAndWhatLiesBeyondTheirReach) {
    AddBox("Trigger", Vec3(0.f, 0.f, 10.f), Vec3(2.f), true);
    AddBox("OnLayer5", Vec3(0.f, 0.f, 20.f), Vec3(2.f)).gameObject().SetLayer(5);
    AddBox("Target", Vec3(0.f, 0.f, 30.f), Vec3(2.f));
    const uint32_t allButLayer5 = ~(1u << 5);
    struct Case {
        const char* name;
        float radius;
        float maxDistance;
        uint32_t mask;
        const char* expected;  // object hit, or "" for none
    };
    const Case cases[] = {
        {"triggers never block", 0.5f, 100.f, PhysicsWorld::kAllLayers, "OnLayer5"},
        {"a layer left out of the mask", 0.5f, 100.f, allButLayer5, "Target"},
        {"beyond the reach", 0.5f, 28.f, allButLayer5, ""},
        {"just within the reach", 0.5f, 28.6f, allButLayer5, "Target"},
        {"no length", 0.5f, 0.f, PhysicsWorld::kAllLayers, ""},
        {"no radius", 0.f, 100.f, PhysicsWorld::kAllLayers, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool got = physics().SphereCast(Vec3(0.f), c.radius, Vec3(0.f, 0.f, 1.f), c.maxDistance, c.mask, hit);
        EXPECT_EQ(got ? hit.object->name() : std::string(), c.expected);
    }
    RaycastHit hit;
    EXPECT_FALSE(physics().SphereCast(Vec3(0.f), 0.5f, Vec3(0.f), 100.f, PhysicsWorld::kAllLayers, hit))
        << "zero direction";
}

TEST_F(SphereQueryTest, AnOverlapIsFoundInsideOrAcrossTheSurfaceOnly) {
    AddBox("Box", Vec3(0.f, 0.f, 10.f), Vec3(2.f));  // spans z 9 .. 11
    AddBox("Trigger", Vec3(0.f, 0.f, -10.f), Vec3(2.f), true);
    struct Case {
        const char* name;
        Vec3 center;
        float radius;
        uint32_t mask;
        bool overlaps;
    };
    const Case cases[] = {
        {"inside", Vec3(0.f, 0.f, 10.f), 0.2f, PhysicsWorld::kAllLayers, true},
        {"across the face", Vec3(0.f, 0.f, 8.8f), 0.3f, PhysicsWorld::kAllLayers, true},
        {"clear of the face", Vec3(0.f, 0.f, 8.6f), 0.3f, PhysicsWorld::kAllLayers, false},
        {"its layer left out", Vec3(0.f, 0.f, 10.f), 0.2f, ~1u, false},
        {"a trigger is no obstacle", Vec3(0.f, 0.f, -10.f), 0.2f, PhysicsWorld::kAllLayers, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(physics().CheckSphere(c.center, c.radius, c.mask), c.overlaps);
    }
    // Something moved this frame is seen at once.
    scene().FindByPath("/Box")->transform().SetPosition(Vec3(0.f, 0.f, 30.f));
    EXPECT_FALSE(physics().CheckSphere(Vec3(0.f, 0.f, 10.f), 0.2f, PhysicsWorld::kAllLayers));
    EXPECT_TRUE(Physics::CheckSphere(Vec3(0.f, 0.f, 30.f), 0.2f, PhysicsWorld::kAllLayers))
        << "the same through the current scene";
}

}  // namespace
}  // namespace sq::test
