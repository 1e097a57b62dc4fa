// Operations called by name with an argument of another kind: numbers convert when they fit, and a
// float that does not fit an integer operation skips the call with an error instead of undefined
// behaviour.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace sq {
namespace {

class Counter : public Component {
public:
    static constexpr const char* kTypeName = "OpArgCounter";
    static void Describe(TypeBuilder<Counter>& t) { t.Operation("Add", &Counter::Add); }
    void Add(int32_t by) { calls.push_back(by); }
    std::vector<int32_t> calls;
};

TEST(TypeRegistry, FloatArgumentsOfIntegerOperationsConvertOnlyWhenTheyFit) {
    Log::SetEcho(false);
    Log::Clear();
    Scene scene;
    Counter* c = scene.CreateObject("C").AddComponent<Counter>();
    const Operation* add = TypeRegistry::Ensure<Counter>().FindOperation("Add");
    ASSERT_NE(add, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        OpArg arg;
        bool runs;
        int32_t value;
    } cases[] = {{OpArg{2.7f}, true, 2},    {OpArg{-3.5f}, true, -3},  {OpArg{int32_t{7}}, true, 7},
                 {OpArg{1e30f}, false, 0},  {OpArg{-1e10f}, false, 0}, {OpArg{nan}, false, 0},
                 {OpArg{inf}, false, 0},    {OpArg{3e9f}, false, 0}};
    for (const auto& k : cases) {
        c->calls.clear();
        add->call(*c, k.arg);
        ASSERT_EQ(c->calls.size(), k.runs ? 1u : 0u);
        if (k.runs) {
            EXPECT_EQ(c->calls.front(), k.value);
        }
    }
    EXPECT_EQ(Log::Count(LogLevel::Error, "Add takes a whole number"), 1) << "said once per component";
}

}  // namespace
}  // namespace sq
