// Sorting a few components into scene order: what a depth-first walk over the hierarchy gives,
// the components of one object in their order on it, before the object's children.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Probe.h"
#include "platform/core/SceneOrder.h"

namespace sq::test {
namespace {

struct OrderCase {
    const char* name;
    // Builds the scene and returns its probes in the order to sort.
    std::function<std::vector<Probe*>(Scene&)> build;
    std::vector<std::string> expected;  // labels in scene order
};

Probe* Add(SceneObject& o, const char* label) {
    Probe* p = o.AddComponent<Probe>();
    p->label = label;
    return p;
}

class SceneOrderTest : public CoreTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SceneOrderTest, SortsIntoTheOrderOfAWalkOverTheScene) {
    std::vector<Probe*> items = GetParam().build(scene());
    SceneOrder::Sort(items);
    std::vector<std::string> labels;
    for (Probe* p : items) labels.push_back(p->label);
    EXPECT_EQ(labels, GetParam().expected);
    std::vector<Probe*> again = GetParam().build(scene());
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(SceneOrder::First(again)->label, GetParam().expected.front() + "") << "first of a second build";
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, SceneOrderTest,
    ::testing::Values(
        OrderCase{"RootsInTheirOrder",
                  [](Scene& s) {
                      Probe* a = Add(s.CreateObject("A"), "a");
                      Probe* b = Add(s.CreateObject("B"), "b");
                      Probe* c = Add(s.CreateObject("C"), "c");
                      return std::vector<Probe*>{c, a, b};
                  },
                  {"a", "b", "c"}},
        OrderCase{"AnObjectsComponentsComeBeforeItsChildren",
                  [](Scene& s) {
                      SceneObject& parent = s.CreateObject("P");
                      Probe* child = Add(s.CreateObject("Kid", &parent), "kid");
                      Probe* first = Add(parent, "p1");
                      Probe* second = Add(parent, "p2");
                      return std::vector<Probe*>{child, second, first};
                  },
                  {"p1", "p2", "kid"}},
        OrderCase{"ADeepChildOfAnEarlierRootComesBeforeALaterRoot",
                  [](Scene& s) {
                      SceneObject& a = s.CreateObject("A");
                      Probe* late = Add(s.CreateObject("B"), "b");
                      SceneObject& mid = s.CreateObject("Mid", &a);
                      Probe* deep = Add(s.CreateObject("Deep", &mid), "deep");
                      Probe* sibling = Add(s.CreateObject("Sib", &a), "sib");
                      return std::vector<Probe*>{late, sibling, deep};
                  },
                  {"deep", "sib", "b"}},
        OrderCase{"AReparentedObjectTakesItsNewPlace",
                  [](Scene& s) {
                      SceneObject& a = s.CreateObject("A");
                      SceneObject& b = s.CreateObject("B");
                      Probe* pa = Add(a, "a");
                      Probe* pb = Add(b, "b");
                      a.SetParent(&b);  // now the last child of B
                      return std::vector<Probe*>{pa, pb};
                  },
                  {"b", "a"}}),
    [](const ::testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sq::test
