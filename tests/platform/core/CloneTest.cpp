// Cloning: references into the cloned tree follow the copy, others stay; lists and records are
// copied deeply; a clone under the original's own tree copies the tree as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Probe.h"
#include "platform/core/FieldJson.h"

namespace sq::test {
namespace {

// A plain record, not a component, so its references are found only through the fields described
// here. The tests fill it by position as at, wait, marker, so changing the member order changes
// what they set.
struct Waypoint {
    static void DescribeRecord(RecordBuilder<Waypoint>& r) {
        r.Field("at", &Waypoint::at).Field("wait", &Waypoint::wait).Field("marker", &Waypoint::marker);
    }
    Ref<SceneObject> at;
    float wait = 0.f;
    Ref<SceneObject> marker;
};

// An interface before Component in the base list: the component is not at the object's start.
struct PointerTarget {
    virtual ~PointerTarget() = default;
    int presses = 0;
};
// The virtual base with its data comes first, so a Component pointer and a Pressable pointer to
// one object hold different addresses. A reference carried into the clone must be converted
// between the two types; reusing the raw address would give a wrong pointer.
class Pressable : public PointerTarget, public Component {
public:
    static constexpr const char* kTypeName = "Pressable";
};

// Holds a reference in each form that cloning has to handle: direct, to a component, in a list,
// inside a record in a list, and inside a shared record. A plain number sits beside them to show
// that ordinary values are copied as well.
class Linker : public Component {
public:
    static constexpr const char* kTypeName = "Linker";
    // Cloning is checked on the fields listed here, and the names given are the ones a cloned
    // reference later reports.
    static void Describe(TypeBuilder<Linker>& t) {
        t.Field("inner", &Linker::inner)
            .Field("outer", &Linker::outer)
            .Field("self", &Linker::self)
            .Field("innerProbe", &Linker::innerProbe)
            .Field("pressable", &Linker::pressable)
            .Field("list", &Linker::list)
            .Field("route", &Linker::route)
            .Field("shared", &Linker::shared)
            .Field("speed", &Linker::speed);
    }
    Ref<SceneObject> inner;
    Ref<SceneObject> outer;
    Ref<SceneObject> self;
    Ref<Probe> innerProbe;
    Ref<Pressable> pressable;
    std::vector<Ref<SceneObject>> list;
    std::vector<Waypoint> route;
    std::shared_ptr<Waypoint> shared;
    float speed = 0.f;
};

TEST_F(CoreTest, ReferencesInsideAClonedTreePointIntoTheCloneAndOthersStay) {
    SceneObject& outside = scene().CreateObject("Outside");
    SceneObject& original = scene().CreateObject("Original");
    SceneObject& inner = scene().CreateObject("Inner", &original);
    Probe* innerProbe = inner.AddComponent<Probe>();
    Pressable* pressable = inner.AddComponent<Pressable>();
    Linker* l = original.AddComponent<Linker>();
    l->inner = &inner;
    l->outer = &outside;
    l->self = &original;
    l->innerProbe = innerProbe;
    l->pressable = pressable;
    // Mixes an inside, an outside and an empty reference, so each element has to be decided for
    // itself.
    l->list = {&inner, &outside, nullptr};
    l->route = {Waypoint{&inner, 1.5f, &outside}};
    l->shared = std::make_shared<Waypoint>(Waypoint{&inner, 2.5f, &outside});
    l->speed = 3.f;

    SceneObject& copy = scene().Clone(original);
    ASSERT_EQ(copy.children().size(), 1u);
    SceneObject* copyInner = copy.children()[0];
    Linker* c = copy.GetComponent<Linker>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c, l);

    // References to objects within the copied tree must lead to their counterparts, including the
    // root's reference to itself, while the outside object is shared by both.
    EXPECT_EQ(c->inner.get(), copyInner);
    EXPECT_EQ(c->outer.get(), &outside);
    EXPECT_EQ(c->self.get(), &copy);
    EXPECT_EQ(c->innerProbe.get(), copyInner->GetComponent<Probe>());
    EXPECT_EQ(c->pressable.get(), copyInner->GetComponent<Pressable>());
    EXPECT_NE(c->pressable.get(), pressable);
    ASSERT_EQ(c->list.size(), 3u);
    EXPECT_EQ(c->list[0].get(), copyInner);
    EXPECT_EQ(c->list[1].get(), &outside);
    // An empty entry stays empty and keeps its place, so the list still has three elements.
    EXPECT_TRUE(c->list[2].missing());
    ASSERT_EQ(c->route.size(), 1u);
    EXPECT_EQ(c->route[0].at.get(), copyInner);
    EXPECT_EQ(c->route[0].wait, 1.5f);
    EXPECT_EQ(c->route[0].marker.get(), &outside);
    ASSERT_NE(c->shared, nullptr);
    EXPECT_NE(c->shared, l->shared) << "the clone gets its own record";
    EXPECT_EQ(c->shared->at.get(), copyInner);
    EXPECT_EQ(c->shared->wait, 2.5f);
    EXPECT_EQ(c->speed, 3.f);

    // Writing through the clone and reading the original shows whether they still share storage;
    // equal values alone could not.
    c->shared->wait = 9.f;
    c->route[0].wait = 9.f;
    EXPECT_EQ(l->shared->wait, 2.5f);
    EXPECT_EQ(l->route[0].wait, 1.5f);
    EXPECT_EQ(l->inner.get(), &inner) << "the original is untouched";
    EXPECT_EQ(l->pressable.get(), pressable);
}

TEST_F(CoreTest, ACloneNamesItsReferencesAfterTheirFields) {
    Linker* l = scene().CreateObject("Original").AddComponent<Linker>();
    // A single empty reference is enough, as the name must be there even when there is no target.
    l->list = {nullptr};
    Linker* c = scene().Clone(l->gameObject()).GetComponent<Linker>();
    ASSERT_EQ(c->list.size(), 1u);
    ASSERT_NE(c->list[0].name(), nullptr);
    // Elements have no names of their own and take that of the list field.
    EXPECT_STREQ(c->list[0].name(), "list");
    EXPECT_STREQ(c->inner.name(), "inner");
}

TEST_F(CoreTest, ACloneUnderItsOwnTreeCopiesTheTreeAsItWas) {
    struct Case {
        const char* name;
        bool underChild;  // else under the original itself
    };
    for (const Case c : {Case{"under the original", false}, Case{"under its child", true}}) {
        SCOPED_TRACE(c.name);
        SceneObject& original = scene().CreateObject("Spawner");
        SceneObject& part = scene().CreateObject("Part", &original);
        // The target parent lies inside the tree being copied. If the copy were attached and then
        // visited as one more child, it would be copied into itself.
        SceneObject& copy = scene().Clone(original, c.underChild ? &part : &original);
        EXPECT_EQ(copy.parent(), c.underChild ? &part : &original);
        ASSERT_EQ(copy.children().size(), 1u);
        EXPECT_EQ(copy.children()[0]->name(), "Part");
        EXPECT_TRUE(copy.children()[0]->children().empty());
        // Placed under the original, the copy joins Part, giving 2 children and none under Part.
        // Placed under Part, the original keeps 1 child and Part gains 1.
        EXPECT_EQ(original.children().size(), c.underChild ? 1u : 2u);
        EXPECT_EQ(part.children().size(), c.underChild ? 1u : 0u);
        // The copy hangs somewhere below the original, so this removes both before the next case.
        scene().Destroy(original);
        StepFrames(1);
    }
}

TEST_F(CoreTest, ACloneCopiesNameTagLayerAndLocalPose) {
    SceneObject& parent = scene().CreateObject("Parent");
    // Moves the parent off the origin so that local and world positions differ: the bird at x = 1
    // is at x = 11 in the world.
    parent.transform().SetLocalPosition(Vec3(10.f, 0.f, 0.f));
    SceneObject& o = scene().CreateObject("Bird", &parent);
    o.SetTag("Subject");
    o.SetLayer(7);
    o.transform().SetLocalPosition(Vec3(1.f, 2.f, 3.f));
    o.transform().SetLocalEulerAngles(Vec3(0.f, 90.f, 0.f));
    o.transform().SetLocalScale(Vec3(2.f));
    SceneObject& copy = scene().Clone(o);
    EXPECT_EQ(copy.name(), "Bird");
    EXPECT_EQ(copy.tag(), "Subject");
    EXPECT_EQ(copy.layer(), 7);
    EXPECT_EQ(copy.parent(), nullptr);
    // The local values are kept as they are, although the copy has no parent: it stands at x = 1,
    // not at the original's world x of 11.
    EXPECT_EQ(copy.transform().localPosition(), Vec3(1.f, 2.f, 3.f));
    // Compared with the original's rotation, which avoids writing out the result of the Euler
    // angle conversion.
    EXPECT_EQ(copy.transform().localRotation(), o.transform().localRotation());
    EXPECT_EQ(copy.transform().localScale(), Vec3(2.f));
}

}  // namespace
}  // namespace sq::test
