#include <gtest/gtest.h>

#include <type_traits>

#include "core/InforAQuest.h"
#include "core/NpcQuestState.h"
#include "core/QuestState.h"
#include "core/QuestType.h"
#include "core/TypeObjectTarget.h"
#include "platform/core/FieldJson.h"

namespace sq {
namespace {

template <class E>
constexpr int32_t V(E e) {
    return static_cast<int32_t>(e);
}

TEST(Vocabulary, EnumerationsAre32BitWithTheirValues) {
    // Checked at compile time, so a changed underlying type stops the build instead of failing a
    // run.
    static_assert(std::is_same_v<std::underlying_type_t<TypeObjectTarget>, int32_t>);
    static_assert(std::is_same_v<std::underlying_type_t<QuestState>, int32_t>);
    static_assert(std::is_same_v<std::underlying_type_t<NpcQuestState>, int32_t>);
    static_assert(std::is_same_v<std::underlying_type_t<QuestType>, int32_t>);
    const std::pair<int32_t, int32_t> cases[] = {
        {V(TypeObjectTarget::girl), 0},       {V(TypeObjectTarget::bird), 1},
        {V(TypeObjectTarget::monster), 2},    {V(TypeObjectTarget::monsterNight), 3},
        {V(TypeObjectTarget::empty), 4},      {V(QuestState::WaitActive), 0},
        {V(QuestState::Active), 1},           {V(QuestState::Done), 2},
        {V(QuestState::Failed), 3},           {V(NpcQuestState::Wait), 0},
        {V(NpcQuestState::Talk), 1},          {V(NpcQuestState::CanTalk), 2},
        {V(NpcQuestState::Angry), 3},         {V(NpcQuestState::Done), 4},
        {V(QuestType::PhotoPerson), 0},       {V(QuestType::PhotoAnimal), 1},
    };
    for (auto [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Vocabulary, NewRequirementAsksForOneGirl) {
    InforAQuest q;
    EXPECT_EQ(q.objectTarget, TypeObjectTarget::girl);
    EXPECT_EQ(q.number, 1);
}

struct NoObjects : LoadContext {
    SceneObject* FindObject(const std::string&) override { return nullptr; }
    // Runs the fix at once, so nothing stays pending after Load returns.
    void Defer(std::function<void()> fix) override { fix(); }
};

TEST(Vocabulary, RequirementListsLoadAsSharedRecords) {
    NoObjects ctx;
    // Root of the error path: element 0 and its field number extend it to quest[0].number.
    ctx.path = "quest";
    InforAQuestList list;
    FieldTraits<InforAQuestList>::Load(
        list, Json::parse(R"([{"objectTarget": 1, "number": 3}, {}])"), ctx);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->objectTarget, TypeObjectTarget::bird);
    EXPECT_EQ(list[0]->number, 3);
    EXPECT_EQ(list[1]->objectTarget, TypeObjectTarget::girl);  // defaults kept
    EXPECT_EQ(list[1]->number, 1);

    // A list copied by reference shares its records: a tally changed in place is seen by both.
    InforAQuestList shared = list;
    // Copying the list copies its pointers, so writing 7 here replaces the 3 seen through both
    // lists.
    shared[0]->number = 7;
    EXPECT_EQ(list[0]->number, 7);

    try {
        FieldTraits<InforAQuestList>::Load(list, Json::parse(R"([{"number": "two"}])"), ctx);
        // Reached only if Load did not throw.
        FAIL() << "a string number must be rejected";
    } catch (const FieldError& e) {
        EXPECT_EQ(e.path(), "quest[0].number");
    }
}

}  // namespace
}  // namespace sq
