// The quest giver: its two states through offering, accepting, talking and closing, what each
// shows above the character, the turn away from the player, the character's reaction, and the
// requirement list handed over by NpcControl.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuestsScene.h"
#include "core/IActiveTalk.h"
#include "platform/math/MathExpect.h"
#include "platform/tween/Tweens.h"
#include "quests/NpcControl.h"

namespace sq::test {
namespace {

/// A character that reacts to being talked to (counts its reactions).
class TalkProbe : public Component, public IActiveTalk {
public:
    // Scene text refers to the component by this string, as the bare giver's JSON does below, so
    // the two must match.
    static constexpr const char* kTypeName = "TalkProbe";
    void TalkAction() override { ++talks; }
    int talks = 0;
};

// Loads nothing itself: each test picks its own scene. The tests that load with LoadSceneText
// leave the fixture's hub_, manager_, registry_ and popup_ null, so they may use only scene() or a
// scene of their own.
class QuestNPCTest : public QuestsFixture {
protected:
    QuestNPCTest() {
        // Must happen before a load, because scenes in these tests name both types in their JSON.
        TypeRegistry::Ensure<TalkProbe>();
        TypeRegistry::Ensure<NpcControl>();
    }
};

// Replays one table against one giver. State carries over from row to row, so a row's expectations
// hold only after all the rows above it; inserting or moving a row changes what follows.
TEST_F(QuestNPCTest, StatesAndWhatTheCharacterShowsThroughOfferAcceptTalkAndDone) {
    LoadStandard();
    // The standard givers carry no TalkProbe, so it is added here, before the first row steps the
    // first frame.
    TalkProbe* talker = Giver("GiverA").gameObject().AddComponent<TalkProbe>();
    struct Step {
        const char* action;
        QuestState quest;
        NpcQuestState npc;
        const char* icon;  // picture of the shown icon, "" when the icon is hidden
        bool bubble;
        std::vector<int> open;
        int talks;
    };
    // The talks column shows that only the first accept counts: it goes from 0 to 1 there and
    // stays 1 through the accepts made while Active and while Done. Leaving an active quest sets
    // the mood back to Wait yet brings no icon back and keeps the bubble open.
    const Step steps[] = {
        {"first frame", QuestState::WaitActive, NpcQuestState::Wait, "pictures/wait.png", false, {}, 0},
        {"player comes within reach", QuestState::WaitActive, NpcQuestState::CanTalk, "pictures/talk.png", false, {}, 0},
        {"player leaves", QuestState::WaitActive, NpcQuestState::Wait, "pictures/wait.png", false, {}, 0},
        {"player comes within reach", QuestState::WaitActive, NpcQuestState::CanTalk, "pictures/talk.png", false, {}, 0},
        {"accept", QuestState::Active, NpcQuestState::Talk, "", true, {1}, 1},
        {"player leaves", QuestState::Active, NpcQuestState::Wait, "", true, {1}, 1},
        {"angry", QuestState::Active, NpcQuestState::Angry, "", true, {1}, 1},
        {"accept", QuestState::Active, NpcQuestState::Angry, "", true, {1}, 1},
        {"done", QuestState::Done, NpcQuestState::Done, "", false, {}, 1},
        {"accept", QuestState::Done, NpcQuestState::Done, "", false, {}, 1},
    };
    QuestNPC& g = Giver("GiverA");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        // The action text selects the call. A misspelt action matches no branch, so the row would
        // merely check the state left by the row before.
        const std::string a = s.action;
        if (a == "first frame") StepFrames(1);
        if (a == "player comes within reach") g.ActiveStateNpc(NpcQuestState::CanTalk);
        if (a == "player leaves") g.ActiveStateNpc(NpcQuestState::Wait);
        if (a == "angry") g.ActiveStateNpc(NpcQuestState::Angry);
        if (a == "accept") g.PlayerActiveQuest();
        if (a == "done") g.DoneQuest(true);
        EXPECT_EQ(g.GetQuestState(), s.quest);
        EXPECT_EQ(g.GetNPCQuestState(), s.npc);
        EXPECT_EQ(Icon("GiverA").activeSelf(), std::string(s.icon) != "");
        // The picture is compared only while the icon shows; for a hidden icon the table makes no
        // claim about which picture it holds.
        if (std::string(s.icon) != "") {
            EXPECT_EQ(IconPicture("GiverA"), s.icon);
        }
        EXPECT_EQ(Bubble("GiverA").activeSelf(), s.bubble);
        EXPECT_EQ(OpenIds(), s.open);
        EXPECT_EQ(talker->talks, s.talks);
    }
    EXPECT_EQ(test::GetField(g, "_isDoneQuest"), true);
    EXPECT_EQ(Errors(), 0) << LogText();
}

// Counterpart of closing with true: the quest leaves the manager's list either way, but a failed
// one keeps its bubble showing, whereas a done one hides it.
TEST_F(QuestNPCTest, AFailedQuestLeavesTheRigAsItIsAndStillLeavesTheManager) {
    LoadStandard();
    StepFrames(1);
    QuestNPC& g = Giver("GiverA");
    g.PlayerActiveQuest();
    g.DoneQuest(false);
    EXPECT_EQ(g.GetQuestState(), QuestState::Failed);
    EXPECT_EQ(test::GetField(g, "_isDoneQuest"), false);
    EXPECT_TRUE(Bubble("GiverA").activeSelf()) << "the lines go on";
    EXPECT_TRUE(OpenIds().empty());
    // Offered again like an open quest, but accepting does nothing; leaving keeps the talk picture.
    g.ActiveStateNpc(NpcQuestState::CanTalk);
    EXPECT_EQ(IconPicture("GiverA"), "pictures/talk.png");
    g.PlayerActiveQuest();
    EXPECT_EQ(g.GetQuestState(), QuestState::Failed);
    EXPECT_TRUE(OpenIds().empty());
    // The mood state and the picture part ways here: the state returns to Wait while the icon
    // keeps talk.png. Before acceptance the same call puts wait.png back.
    g.ActiveStateNpc(NpcQuestState::Wait);
    EXPECT_EQ(g.GetNPCQuestState(), NpcQuestState::Wait);
    EXPECT_TRUE(Icon("GiverA").activeSelf());
    EXPECT_EQ(IconPicture("GiverA"), "pictures/talk.png");
}

// GiverA is closed without ever being accepted, while GiverB (id 2) is open, so the list must
// still read {2} afterwards.
TEST_F(QuestNPCTest, ClosingAGiverTheManagerDoesNotListHidesItsRigAndLeavesTheManager) {
    LoadStandard();
    StepFrames(1);
    Giver("GiverB").PlayerActiveQuest();
    Giver("GiverA").DoneQuest(true);
    EXPECT_EQ(Giver("GiverA").GetQuestState(), QuestState::Done);
    EXPECT_FALSE(Icon("GiverA").activeSelf());
    EXPECT_FALSE(Bubble("GiverA").activeSelf());
    EXPECT_EQ(OpenIds(), std::vector<int>{2});
}

TEST_F(QuestNPCTest, WithoutADialogRigNothingIsShownOrStoredButTheQuestStillWorks) {
    // The giver has no _dialogController. Its mood starts at 3, which reads back as Angry, so a
    // stored CanTalk would be noticed. The other pieces are there because Load looks up the hub,
    // manager, registry and popup and dereferences what it finds; only the arrow may be absent.
    Load({HubPiece(), RegistryPiece(), EffectsPiece(), PlayerPiece(), PopupPiece(), ManagerPiece(),
          R"({"id": "Bare", "name": "Bare", "components": [{"type": "TalkProbe"}, {"type": "QuestNPC", "fields": {
              "_idQuest": 9, "_textNameQuest": "Bare", "_npcQuestState": 3,
              "_listQuestTypeObjectOnQuest": [{"objectTarget": 3}]}}]})"});
    StepFrames(1);
    QuestNPC& g = Giver("Bare");
    g.ActiveStateNpc(NpcQuestState::CanTalk);
    EXPECT_EQ(g.GetNPCQuestState(), NpcQuestState::Angry) << "the state is not even stored";
    g.PlayerActiveQuest();
    EXPECT_EQ(g.GetQuestState(), QuestState::Active);
    EXPECT_EQ(manager_->GetQuestCurrent(), &g);
    EXPECT_EQ(g.gameObject().GetComponent<TalkProbe>()->talks, 1);
    EXPECT_EQ(g.GetQuestPos(), &g.gameObject()) << "its own transform stands in for the quest position";
    EXPECT_EQ(Errors(), 0) << LogText();
}

// The expected forward is the direction from player to giver with the height dropped, then
// normalized: a player at (3, 4, 0) and a giver at the origin give (-1, 0, 0).
TEST_F(QuestNPCTest, AcceptingTurnsTheGiverAwayFromThePlayerWithinAFifthOfASecond) {
    struct Case {
        const char* name;
        const char* player;  // position
        Vec3 forward;        // the giver's forward once turned
    };
    const Case cases[] = {
        {"player due north", "[0, 0, 5]", Vec3(0, 0, -1)},
        {"player due east, higher up", "[3, 4, 0]", Vec3(-1, 0, 0)},
        {"player south-west", "[-2, -1, -2]", glm::normalize(Vec3(1, 0, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case puts the giver back at its starting rotation, with no turn
        // left over from the previous case.
        Scene fresh;
        // With 0.05 s steps, one tick after accepting falls inside the 0.2 s turn, and five ticks
        // (0.25 s) fall past its end.
        fresh.time().SetFixedStep(0.05);
        // The giver starts turned 30 degrees, which matches none of the expected directions, so
        // every case needs a real turn.
        LoadSceneText(fresh, std::string(R"({"objects": [
            {"id": "Player", "name": "Player", "position": )") + c.player + R"(, "components": [{"type": "PlayerManager"}]},
            {"id": "QuestCanvas", "name": "QuestCanvas", "children": [
                {"id": "Popup", "name": "Popup", "components": [{"type": "WidgetRect"}, {"type": "PopupQuest", "fields": {
                    "_textNameQuest": "PopupName", "_imageDemo": "PopupPicture", "_popupDone": "Zone", "_zoneDone": "Zone"}}],
                 "children": [{"id": "PopupName", "name": "PopupName", "components": [{"type": "Text"}]},
                              {"id": "PopupPicture", "name": "PopupPicture", "components": [{"type": "Image"}]}]},
                {"id": "Zone", "name": "Zone", "components": [{"type": "WidgetRect"}]}]},
            {"id": "QuestScreen", "name": "QuestScreen", "components": [{"type": "QuestScreen", "fields": {"_popupQuest": "Popup"}}]},
            {"id": "QuestManager", "name": "QuestManager", "components": [{"type": "QuestManager", "fields": {"_questScreen": "QuestScreen"}}]},
            {"id": "Giver", "name": "Giver", "rotation": [0, 30, 0], "components": [{"type": "QuestNPC"}]}]})");
        // Lets the first-frame steps run before the quest is accepted.
        fresh.Tick();
        SceneObject& giver = *fresh.Find("Giver");
        giver.GetComponent<QuestNPC>()->PlayerActiveQuest();
        fresh.Tick();  // 0.05 s
        EXPECT_TRUE(Tweens::IsTweening(giver));
        EXPECT_GT(glm::length(giver.transform().forward() - c.forward), 1e-3f) << "still turning";
        for (int i = 0; i < 4; ++i) fresh.Tick();  // 0.25 s
        EXPECT_TRUE(VecNear(giver.transform().forward(), c.forward, 1e-4f));
        // The case with the player 4 units higher is the one that would tilt the giver if height
        // were not ignored.
        EXPECT_NEAR(giver.transform().up().y, 1.f, 1e-4f) << "turned about the vertical only";
    }
}

// Both givers start with _initDone true and one girl line, so a handover shows twice: the flag
// turns false and the list is replaced. Three lines rather than four prove that nothing was
// appended.
TEST_F(QuestNPCTest, NpcControlHandsOverACopyOfItsListOfTheSameRecords) {
    LoadSceneText(scene(), R"({"objects": [
        {"id": "Giver", "name": "Giver", "components": [
            {"type": "QuestNPC", "fields": {"_initDone": true, "_listQuestTypeObjectOnQuest": [{"objectTarget": 0}]}},
            {"type": "NpcControl", "fields": {"_questNPC": "Giver", "_inforQuestsThisNPC": [
                {"objectTarget": 1, "number": 3}, {"objectTarget": 2, "number": 1}, {"objectTarget": 3, "number": 1}]}}]},
        {"id": "Keeps", "name": "Keeps", "components": [
            {"type": "QuestNPC", "fields": {"_initDone": true, "_listQuestTypeObjectOnQuest": [{"objectTarget": 0}]}},
            {"type": "NpcControl", "fields": {"_questNPC": "Keeps"}}]}]})");
    StepFrames(1);
    QuestNPC& g = Giver("Giver");
    NpcControl& control = *g.gameObject().GetComponent<NpcControl>();
    ASSERT_EQ(g.GetAllTypeObjectNeedTargetOnQuest().size(), 3u);
    EXPECT_FALSE(g.GetInitDone());
    // Shrinking the control's list to two must leave the giver's at three, while changing number
    // from 3 to 7 through the control must show on the giver's side, since both lists point to the
    // same record.
    control.inforQuestsThisNPC().pop_back();
    control.inforQuestsThisNPC()[0]->number = 7;
    EXPECT_EQ(g.GetAllTypeObjectNeedTargetOnQuest().size(), 3u) << "a list of its own";
    EXPECT_EQ(g.GetAllTypeObjectNeedTargetOnQuest()[0]->number, 7) << "of the same records";

    QuestNPC& keeps = Giver("Keeps");
    ASSERT_EQ(keeps.GetAllTypeObjectNeedTargetOnQuest().size(), 1u) << "an empty list hands over nothing";
    EXPECT_EQ(keeps.GetAllTypeObjectNeedTargetOnQuest()[0]->objectTarget, TypeObjectTarget::girl);
    EXPECT_TRUE(keeps.GetInitDone());
}

// Each case is refused while loading, so no frame is stepped.
TEST_F(QuestNPCTest, TheLoaderRefusesAFeedingListWithoutItsGiverOrWithUnusableLines) {
    struct Case {
        const char* fields;
        const char* mentions;
    };
    // In order: lines with no giver to receive them, a null line, and a line whose kind is 4, the
    // empty kind.
    const Case cases[] = {
        {R"({"_inforQuestsThisNPC": [{"objectTarget": 1}]})", "_questNPC"},
        {R"({"_questNPC": "Giver", "_inforQuestsThisNPC": [null]})", "not null"},
        {R"({"_questNPC": "Giver", "_inforQuestsThisNPC": [{"objectTarget": 4}]})", "other than empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string error = LoadError(scene(), std::string(R"({"objects": [{"id": "Giver", "name": "Giver",
            "components": [{"type": "QuestNPC"}, {"type": "NpcControl", "fields": )") + c.fields + "}]}]}");
        // Only a fragment of the message is matched, so the rest of its wording may change. An
        // empty message fails as well, because no fragment is empty.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sq::test
