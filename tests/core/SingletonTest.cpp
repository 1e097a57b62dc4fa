#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "platform/core/Singleton.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

class Jukebox : public Singleton<Jukebox> {
public:
    static constexpr const char* kTypeName = "Jukebox";
};

// A singleton whose creation step reads the instance: the lookup's lock is taken again by the
// thread that holds it (the lookup creates the object, whose creation step locks once more).
class Reentrant : public Singleton<Reentrant> {
public:
    static constexpr const char* kTypeName = "Reentrant";
    void OnCreate() override {
        Singleton<Reentrant>::OnCreate();
        seenInCreate = Instance();
    }
    Reentrant* seenInCreate = nullptr;
};

// Replaces the registration step entirely: never registers itself, never removes duplicates.
class OwnCreation : public Singleton<OwnCreation> {
public:
    static constexpr const char* kTypeName = "OwnCreation";
    void OnCreate() override { ++created; }
    int created = 0;
};

class SingletonTest : public test::SceneFixture {};

TEST_F(SingletonTest, LookupWithNoneInSceneCreatesOneObjectNamedAfterTheType) {
    Jukebox* a = Jukebox::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject().name(), "Jukebox");
    EXPECT_EQ(Jukebox::Instance(), a);
    StepFrames(3);
    EXPECT_EQ(Jukebox::Instance(), a);
    int named = 0;
    for (SceneObject* o : scene().AllObjects()) named += o->name() == "Jukebox";
    EXPECT_EQ(named, 1);
}

TEST_F(SingletonTest, SecondInstanceRemovesItsOwnObjectAndTheFirstStays) {
    SceneObject& first = scene().CreateObject("first");
    Jukebox* kept = first.AddComponent<Jukebox>();
    SceneObject& second = scene().CreateObject("second");
    second.AddComponent<Jukebox>();
    EXPECT_TRUE(second.markedForDestroy());
    StepFrames(1);
    EXPECT_EQ(scene().Find("second"), nullptr);
    EXPECT_EQ(Jukebox::Instance(), kept);
}

TEST_F(SingletonTest, SecondInstanceAtSceneLoadIsRemovedToo) {
    Jukebox* kept = nullptr;
    {
        Scene::LoadBatch batch(scene());
        kept = scene().CreateObject("a").AddComponent<Jukebox>();
        scene().CreateObject("b").AddComponent<Jukebox>();
    }
    StepFrames(1);
    EXPECT_EQ(scene().Find("b"), nullptr);
    EXPECT_EQ(Jukebox::Instance(), kept);
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedLookupFindsAnotherOrMakesANewOne) {
    Jukebox* first = Jukebox::Instance();
    // Another active Jukebox made without registering (its object is inactive at creation).
    SceneObject& spare = scene().CreateObject("spare");
    spare.SetActive(false);
    Jukebox* other = spare.AddComponent<Jukebox>();
    scene().Destroy(first->gameObject());
    StepFrames(1);
    spare.SetActive(true);  // its creation step registers it: the old instance is missing now
    EXPECT_EQ(Jukebox::Instance(), other);

    scene().Destroy(spare);
    StepFrames(1);
    ASSERT_EQ(scene().Find("spare"), nullptr);
    Jukebox* made = Jukebox::Instance();  // (may reuse the freed memory: compare objects, not addresses)
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Jukebox");
    EXPECT_EQ(scene().Find("Jukebox"), &made->gameObject());
}

TEST_F(SingletonTest, LookupFindsAnActiveUnregisteredInstance) {
    SceneObject& o = scene().CreateObject("placed");
    OwnCreation* placed = o.AddComponent<OwnCreation>();
    EXPECT_EQ(placed->created, 1);
    EXPECT_EQ(OwnCreation::Instance(), placed);
    // A duplicate with its own creation step is not removed.
    SceneObject& dup = scene().CreateObject("dup");
    dup.AddComponent<OwnCreation>();
    EXPECT_FALSE(dup.markedForDestroy());
}

TEST_F(SingletonTest, LockCanBeTakenAgainByTheHoldingThread) {
    Reentrant* r = Reentrant::Instance();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->seenInCreate, r);
}

TEST_F(SingletonTest, EventHubIsASingletonNamedEventManager) {
    EventManager* hub = EventManager::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameObject().name(), "EventManager");
    EXPECT_EQ(EventManager::Instance(), hub);
}

}  // namespace
}  // namespace sq
