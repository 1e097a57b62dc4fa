// The quest giver's record: construction defaults, what the scene sets, the accessors, and the
// scene content the loader refuses.
#include <gtest/gtest.h>

#include <string>

#include "core/IActiveTalk.h"
#include "quests/QuestNPC.h"
#include "quests/QuestTypes.h"
#include "platform/ui/UiTypes.h"
#include "support/TestScene.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

/// A character that talks (implements IActiveTalk).
class TalkingProbe : public Component, public IActiveTalk {
public:
    static constexpr const char* kTypeName = "TalkingProbe";
    void TalkAction() override {}
};

class QuestNPCRecordTest : public test::SceneFixture {
protected:
    QuestNPCRecordTest() {
        RegisterQuestTypes();
        RegisterUiTypes();
        TypeRegistry::Ensure<TalkingProbe>();
    }
};

TEST_F(QuestNPCRecordTest, ANewRecordReadsTheConstructionDefaults) {
    const QuestNPC& q = *scene().CreateObject("Giver").AddComponent<QuestNPC>();
    EXPECT_EQ(q.GetIDQuest(), 0);
    EXPECT_EQ(q.GetQuestState(), QuestState::WaitActive);
    EXPECT_EQ(q.GetTypeQuest(), QuestType::PhotoPerson);
    EXPECT_EQ(q.GetNPCQuestState(), NpcQuestState::Wait);
    EXPECT_TRUE(q.GetAllTypeObjectNeedTargetOnQuest().empty());
    EXPECT_FALSE(q.GetInitDone());
    EXPECT_EQ(q.GetQuestPos(), nullptr);
    EXPECT_EQ(q.GetImageQuest(), nullptr);
    EXPECT_EQ(test::GetField(q, "_dialogText"), Json::array());
    EXPECT_EQ(test::GetField(q, "_isDoneQuest"), false);
}

TEST_F(QuestNPCRecordTest, TheAccessorsReturnWhatTheSceneSetAndTheListItself) {
    test::LoadSceneText(scene(), R"({"objects": [
        {"id": "Spot", "name": "Spot"},
        {"id": "Girl", "name": "Girl", "components": [{"type": "TalkingProbe"}, {"type": "QuestNPC", "fields": {
            "_idQuest": 12, "_questState": 1, "_questType": 1, "_npcQuestState": 2,
            "_textNameQuest": "Birds!", "_textDescribeQuest": "Two birds by the pond",
            "_dialogText": ["Hello", "Bring me birds"], "_questPos": "Spot", "_iActiveTalk": "Girl",
            "_listQuestTypeObjectOnQuest": [{"objectTarget": 1, "number": 2}, {"objectTarget": 0}],
            "_initDone": true}}]}
    ]})");
    QuestNPC& q = *scene().Find("Girl")->GetComponent<QuestNPC>();
    EXPECT_EQ(q.GetIDQuest(), 12);
    EXPECT_EQ(q.GetQuestState(), QuestState::Active);
    EXPECT_EQ(q.GetTypeQuest(), QuestType::PhotoAnimal);
    EXPECT_EQ(q.GetNPCQuestState(), NpcQuestState::CanTalk);
    EXPECT_EQ(q.GetTextNameQuest(), "Birds!");
    EXPECT_EQ(q.GetTextDescribeQuest(), "Two birds by the pond");
    EXPECT_EQ(q.GetQuestPos(), scene().Find("Spot"));
    EXPECT_TRUE(q.GetInitDone());
    ASSERT_EQ(q.GetAllTypeObjectNeedTargetOnQuest().size(), 2u);
    EXPECT_EQ(q.GetAllTypeObjectNeedTargetOnQuest()[1]->number, 1) << "a record's own default";

    // The list itself: a reader's change is the giver's change.
    q.GetAllTypeObjectNeedTargetOnQuest()[0]->number = 5;
    q.GetAllTypeObjectNeedTargetOnQuest().pop_back();
    EXPECT_EQ(test::GetField(q, "_listQuestTypeObjectOnQuest"),
              Json::parse(R"([{"objectTarget": 1, "number": 5}])"));
}

TEST_F(QuestNPCRecordTest, TheLoaderRefusesRequirementsAndReferencesThatCannotWork) {
    struct Case {
        const char* fields;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"_listQuestTypeObjectOnQuest": [{"objectTarget": 4, "number": 1}]})", "other than empty"},
        {R"({"_listQuestTypeObjectOnQuest": [null]})", "not null"},
        {R"({"_dialogController": "Other"})", "DialogNPCController"},
        {R"({"_iActiveTalk": "Other"})", "IActiveTalk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string error = test::LoadError(
            scene(), std::string(R"({"objects": [{"id": "Other", "name": "Other", "components": [{"type": "QuestNPC"}]},
                {"name": "Giver", "components": [{"type": "QuestNPC", "fields": )") +
                         c.fields + "}]}]}");
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sq
