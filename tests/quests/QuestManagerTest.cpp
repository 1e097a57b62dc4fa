// The quest manager: the newest open quest is the active one, and every accept or close pushes
// it (or its absence) to the popup, the target registry, the arrow and the target objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuestsScene.h"

namespace sq::test {
namespace {

class QuestManagerTest : public QuestsFixture {
protected:
    /// One step: "+X" the player accepts X, "-X" X is closed, "*X" X is handed to the manager again.
    void Do(const std::string& op) {
        QuestNPC& g = Giver("Giver" + op.substr(1));
        if (op[0] == '+') g.PlayerActiveQuest();
        if (op[0] == '-') g.DoneQuest(true);
        if (op[0] == '*') manager_->GetQuest(&g);
    }
};

struct Step {
    const char* op;
    int active;                       // id of the active quest, 0 for none
    std::vector<int> open;            // ids of the open quests, oldest first
    std::vector<std::string> icons;   // the active-icon events raised by the step
};

struct RuleCase {
    const char* name;
    std::vector<Step> steps;
};

class QuestManagerRuleTest : public QuestManagerTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(QuestManagerRuleTest, TheNewestOpenQuestIsActiveAndEveryChangeReachesAllReceivers) {
    LoadStandard();
    StepFrames(1);
    TakeQuestCalls();
    for (const Step& s : GetParam().steps) {
        SCOPED_TRACE(s.op);
        Do(s.op);
        EXPECT_EQ(OpenIds(), s.open);
        EXPECT_EQ(TakeQuestCalls(), s.icons);
        QuestNPC* active = manager_->GetQuestCurrent();
        if (s.active == 0) {
            EXPECT_EQ(active, nullptr);
            EXPECT_FALSE(PopupShown());
            EXPECT_EQ(registry_->idQuest(), -1);
            EXPECT_TRUE(registry_->targetObjectQuestList().empty());
            EXPECT_EQ(arrow_->questNPC(), nullptr);
            EXPECT_EQ(arrow_->arrowIcon(), nullptr);
        } else {
            ASSERT_NE(active, nullptr);
            EXPECT_EQ(active->GetIDQuest(), s.active);
            EXPECT_EQ(manager_->questIndexCurrent(), static_cast<int>(s.open.size()) - 1);
            EXPECT_TRUE(PopupShown());
            EXPECT_EQ(PopupName(), active->GetTextNameQuest());
            EXPECT_EQ(PopupPicture(), active->GetImageQuest()->assetPath());
            EXPECT_EQ(registry_->idQuest(), s.active);
            EXPECT_EQ(registry_->targetObjectQuestList(), active->GetAllTypeObjectNeedTargetOnQuest());
            EXPECT_EQ(arrow_->questNPC(), active);
            EXPECT_NE(arrow_->arrowIcon(), nullptr);
        }
        // Only the kinds the active quest asks for are tracked.
        EXPECT_EQ(Target("GirlTarget").enabled(), s.active == 1 || s.active == 2);
        EXPECT_EQ(Target("Bird").enabled(), s.active == 2);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

// A asks for a girl (0); B for two birds (1) then a girl; C for nothing. "icon:4" is empty.
INSTANTIATE_TEST_SUITE_P(
    Orders, QuestManagerRuleTest,
    ::testing::Values(
        RuleCase{"TwoAcceptedBeforeEitherIsDone_TheOlderResumes",
                 {{"+A", 1, {1}, {"icon:4", "icon:0"}},
                  {"+B", 2, {1, 2}, {"icon:4", "icon:1", "icon:0"}},
                  {"-B", 1, {1}, {"icon:4", "icon:0"}},
                  {"-A", 0, {}, {"icon:4"}}}},
        RuleCase{"TheOlderClosedFirst_TheNewerStaysActiveAndIsSentAgain",
                 {{"+A", 1, {1}, {"icon:4", "icon:0"}},
                  {"+B", 2, {1, 2}, {"icon:4", "icon:1", "icon:0"}},
                  {"-A", 2, {2}, {"icon:4", "icon:1", "icon:0"}},
                  {"-B", 0, {}, {"icon:4"}}}},
        RuleCase{"ThreeOpen_ClosedNewestFirst",
                 {{"+A", 1, {1}, {"icon:4", "icon:0"}},
                  {"+C", 3, {1, 3}, {"icon:4"}},
                  {"+B", 2, {1, 3, 2}, {"icon:4", "icon:1", "icon:0"}},
                  {"-B", 3, {1, 3}, {"icon:4"}},
                  {"-C", 1, {1}, {"icon:4", "icon:0"}},
                  {"-A", 0, {}, {"icon:4"}}}},
        RuleCase{"AQuestClosedInTheMiddle",
                 {{"+B", 2, {2}, {"icon:4", "icon:1", "icon:0"}},
                  {"+A", 1, {2, 1}, {"icon:4", "icon:0"}},
                  {"+C", 3, {2, 1, 3}, {"icon:4"}},
                  {"-A", 3, {2, 3}, {"icon:4"}},
                  {"-C", 2, {2}, {"icon:4", "icon:1", "icon:0"}}}},
        RuleCase{"TheSameGiverHandedOverTwice_ListedOnceAndNothingSent",
                 {{"+A", 1, {1}, {"icon:4", "icon:0"}}, {"*A", 1, {1}, {}}}},
        RuleCase{"ClosingAGiverThatIsNotListed_ChangesNothing",
                 {{"+A", 1, {1}, {"icon:4", "icon:0"}}, {"-B", 1, {1}, {}}}}),
    [](const ::testing::TestParamInfo<RuleCase>& p) { return std::string(p.param.name); });

TEST_F(QuestManagerTest, AKindListedTwiceIsRaisedTwiceAndTheCountsPlayNoPart) {
    Load({HubPiece(), RegistryPiece(), EffectsPiece(), PlayerPiece(), PopupPiece(), ManagerPiece(),
          GiverPiece("GiverD", 4, R"([{"objectTarget": 2, "number": 3}, {"objectTarget": 2, "number": 1}])"),
          ProbePiece("IconEventProbe")});
    StepFrames(1);
    TakeQuestCalls();
    Giver("GiverD").PlayerActiveQuest();
    EXPECT_EQ(TakeQuestCalls(), (std::vector<std::string>{"icon:4", "icon:2", "icon:2"}));
}

TEST_F(QuestManagerTest, AGiverDestroyedWhileOpenIsDroppedAtTheNextChange) {
    LoadStandard();
    StepFrames(1);
    Giver("GiverA").PlayerActiveQuest();
    Giver("GiverB").PlayerActiveQuest();
    scene().Destroy(Giver("GiverA").gameObject());
    StepFrames(1);
    Giver("GiverB").DoneQuest(true);
    EXPECT_TRUE(OpenIds().empty());
    EXPECT_EQ(manager_->GetQuestCurrent(), nullptr);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace sq::test
