// The context button: what reaching and leaving a quest giver offers in each quest state, a
// collider tagged "NPC" without a giver, the feeding spot's "Food!", the button following the
// last offer, and closing the active quest on the take-photo event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiWidgetTypes.h"
#include "player/interact/ButtonInteract.h"
#include "player/interact/InteractTypes.h"
#include "player/interact/PlayerNPCCommunication.h"
#include "player/interact/PlayerTriggerCheck.h"
#include "quests/QuestsScene.h"
#include "world/birds/BirdTypes.h"
#include "world/birds/PosPutFood.h"

namespace sq::test {
namespace {

using json = nlohmann::json;

// Far from every giver and the feeding spot.
const Vec3 kAway(0.f, 0.f, -30.f);
// The reach of givers and the feeding spot, units.
constexpr float kReach = 1.f;

class InteractTest : public QuestsFixture {
  protected:
    InteractTest() {
        RegisterUiWidgetTypes();
        RegisterInteractTypes();
        RegisterBirdTypes();
    }

    /// The context button on its own canvas, and the player's contact "Me" (a small sphere
    /// tagged "Player") with the interaction on it.
    static std::string InteractPieces() {
        return R"({"id": "InteractCanvas", "name": "InteractCanvas", "components": [{"type": "Canvas"}, {"type": "WidgetRect"}],
             "children": [
                {"id": "ContextButton", "name": "ContextButton", "components": [{"type": "WidgetRect"},
                    {"type": "Image"}, {"type": "Button"},
                    {"type": "ButtonInteract", "fields": {"_buttonPlayerInteract": "ContextButton", "_textButton": "Caption"}}],
                 "children": [{"id": "Caption", "name": "Caption", "components": [{"type": "WidgetRect"}, {"type": "Text"}]}]}]},
            {"id": "Me", "name": "Me", "tag": "Player", "position": [0, 0, -30], "components": [
                {"type": "SphereCollider", "fields": {"radius": 0.5}},
                {"type": "PlayerNPCCommunication", "fields": {"_buttonInteract": "ContextButton"}},
                {"type": "PlayerTriggerCheck", "fields": {"_playerNPCCommunication": "Me"}}]})";
    }
    /// The quest rig without anything else that closes quests, plus the interaction; every giver
    /// gets its reach (a trigger tagged "NPC").
    void LoadInteract() {
        Load({HubPiece(), RegistryPiece(), EffectsPiece(), PlayerPiece(), ArrowPiece(),
              PopupPiece(), ManagerPiece(),
              GiverPiece("GiverA", 1, R"([{"objectTarget": 0, "number": 1}])"),
              GiverPiece("GiverB", 2, R"([{"objectTarget": 1, "number": 2}])", R"(["One", "Two"])",
                         "[4, 0, 0]"),
              InteractPieces()});
        for (const char* g : {"GiverA", "GiverB"})
            AddReach(*scene().FindByPath(std::string("/") + g), "NPC");
        me_ = scene().FindByPath("/Me");
        talk_ = me_->GetComponent<PlayerNPCCommunication>();
        button_ = scene().FindByPath("/InteractCanvas/ContextButton");
        StepFrames(1);
    }
    static void AddReach(SceneObject& o, const char* tag) {
        o.SetTag(tag);
        auto* reach = o.AddComponent<SphereCollider>();
        reach->isTrigger = true;
        reach->SetRadius(kReach);
    }
    /// A feeding spot at `at` with one food pile, hidden until food is put down.
    PosPutFood& AddFeedingSpot(Vec3 at) {
        SceneObject& food = scene().CreateObject("Food");
        food.SetActive(false);
        SceneObject& o = scene().CreateObject("FeedingSpot");
        o.transform().SetPosition(at);
        AddReach(o, "PosPutFood");
        auto* spot = o.AddComponent<PosPutFood>();
        SetField(*spot, "_list", json::array({"Food"}));
        return *spot;
    }
    /// Moves the contact and runs frames until a physics step has seen it there.
    void MoveMe(Vec3 at) {
        me_->transform().SetPosition(at);
        StepFrames(2);
    }
    void GoTo(const std::string& giver) {
        MoveMe(scene().FindByPath("/" + giver)->transform().position());
    }
    bool ButtonShown() const { return button_->activeSelf(); }
    std::string Caption() {
        return scene()
            .FindByPath("/InteractCanvas/ContextButton/Caption")
            ->GetComponent<Text>()
            ->text;
    }
    void Click() { button_->GetComponent<Button>()->Press(); }

    SceneObject* me_ = nullptr;
    PlayerNPCCommunication* talk_ = nullptr;
    SceneObject* button_ = nullptr;
};

TEST_F(InteractTest, TheButtonIsHiddenFromTheFirstFrame) {
    LoadInteract();
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(InteractTest, LeavingAndReenteringAGiverOffersTalkOnlyWhileItsQuestIsOpen) {
    struct Case {
        const char* name;
        void (*setup)(QuestNPC&);
        std::vector<bool> shown;         // after enter, leave, enter, leave
        std::vector<NpcQuestState> npc;  // the giver's shown state after each
    };
    using S = NpcQuestState;
    const Case cases[] = {
        {"waiting",
         [](QuestNPC&) {},
         {true, false, true, false},
         {S::CanTalk, S::Wait, S::CanTalk, S::Wait}},
        {"active",
         [](QuestNPC& q) { q.PlayerActiveQuest(); },
         {false, false, false, false},
         {S::Talk, S::Talk, S::Talk, S::Talk}},
        {"done",
         [](QuestNPC& q) {
             q.PlayerActiveQuest();
             q.DoneQuest(true);
         },
         {false, false, false, false},
         {S::Done, S::Done, S::Done, S::Done}},
        {"failed: offered again",
         [](QuestNPC& q) {
             q.PlayerActiveQuest();
             q.DoneQuest(false);
         },
         {true, false, true, false},
         {S::CanTalk, S::Wait, S::CanTalk, S::Wait}},
        {"init done: never offered",
         [](QuestNPC& q) { SetField(q, "_initDone", true); },
         {false, false, false, false},
         {S::Wait, S::Wait, S::Wait, S::Wait}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadInteract();
        QuestNPC& giver = Giver("GiverA");
        c.setup(giver);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            SCOPED_TRACE(i % 2 == 0 ? "entered" : "left");
            if (i % 2 == 0) {
                GoTo("GiverA");
            } else {
                MoveMe(kAway);
            }
            EXPECT_EQ(ButtonShown(), c.shown[i]);
            if (c.shown[i]) {
                EXPECT_EQ(Caption(), PlayerNPCCommunication::kTalkText);
            }
            EXPECT_EQ(giver.GetNPCQuestState(), c.npc[i]);
            EXPECT_EQ(talk_->questNPC(), &giver) << "kept after leaving";
        }
        EXPECT_EQ(Warnings("contact"), 2);
        EXPECT_EQ(Errors(), 0) << LogText();
        for (SceneObject* o : std::vector<SceneObject*>(scene().roots())) scene().Destroy(*o);
        StepFrames(1);
        Log::Clear();
    }
}

TEST_F(InteractTest, TalkAcceptsTheQuestOfTheGiverMetAndHidesTheButton) {
    LoadInteract();
    GoTo("GiverA");
    ASSERT_TRUE(ButtonShown());
    Click();
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Giver("GiverA").GetQuestState(), QuestState::Active);
    EXPECT_EQ(manager_->GetQuestCurrent(), &Giver("GiverA"));
    // The button always carries the latest offer only: one run-time action.
    EXPECT_EQ(button_->GetComponent<Button>()->runtimeListenerCount(), 1u);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(InteractTest, AColliderTaggedNpcWithoutAGiverOnlyWarns) {
    LoadInteract();
    SceneObject& post = scene().CreateObject("SignPost");
    post.transform().SetPosition(Vec3(0.f, 0.f, 10.f));
    AddReach(post, "NPC");
    MoveMe(Vec3(0.f, 0.f, 10.f));
    EXPECT_EQ(Warnings("contact"), 1);
    EXPECT_EQ(talk_->questNPC(), nullptr);
    EXPECT_FALSE(ButtonShown());
    MoveMe(kAway);

    // While a giver's offer is up, the post leaves it shown with its action; that action then
    // holds no giver, so the click accepts nothing. The player is still in A's reach, so A's
    // offer comes back, and its click accepts A's quest.
    post.transform().SetPosition(Vec3(0.f, 0.f, 0.5f));
    GoTo("GiverA");
    MoveMe(Vec3(0.f, 0.f, 0.6f));  // still in A's reach, now in the post's too
    EXPECT_EQ(Warnings("contact"), 3);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Caption(), PlayerNPCCommunication::kTalkText);
    EXPECT_EQ(talk_->questNPC(), nullptr);
    Click();
    EXPECT_EQ(Giver("GiverA").GetQuestState(), QuestState::WaitActive);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Caption(), PlayerNPCCommunication::kTalkText);
    EXPECT_EQ(talk_->questNPC(), &Giver("GiverA"));
    Click();
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Giver("GiverA").GetQuestState(), QuestState::Active);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(InteractTest, FoodIsOfferedUntilItIsPutDownOnce) {
    LoadInteract();
    PosPutFood& spot = AddFeedingSpot(Vec3(-6.f, 0.f, 0.f));
    MoveMe(Vec3(-6.f, 0.f, 0.f));
    ASSERT_TRUE(ButtonShown());
    EXPECT_EQ(Caption(), PlayerNPCCommunication::kFoodText);
    EXPECT_EQ(Warnings("contact"), 0) << "the feeding spot is no character";
    Click();
    EXPECT_TRUE(spot._isActive);
    EXPECT_TRUE(scene().FindByPath("/Food")->activeSelf());
    EXPECT_FALSE(ButtonShown());
    MoveMe(kAway);
    MoveMe(Vec3(-6.f, 0.f, 0.f));
    EXPECT_FALSE(ButtonShown()) << "food is down already";
    EXPECT_EQ(Errors(), 0) << LogText();
}

// Standing in a giver's reach and the feeding spot's at once: the newest reach's offer is up;
// leaving one, or taking its offer, falls back to the other's while the player is still in it.
TEST_F(InteractTest, InsideAGiverAndTheFeedingSpotTheLastEnteredIsOfferedAndTheOtherTakesOver) {
    enum class Then { LeaveGiver, LeaveSpot, Click };
    struct Case {
        const char* name;
        bool giverFirst;
        Then then;
        const char* caption;       // while in both
        bool shownAfter;
        const char* captionAfter;  // the fallback, when shown
        QuestState questAfter;
        bool foodAfter;
    };
    const char* kTalk = PlayerNPCCommunication::kTalkText;
    const char* kFood = PlayerNPCCommunication::kFoodText;
    const Case cases[] = {
        {"giver then spot, leave the giver", true, Then::LeaveGiver, kFood, true, kFood, QuestState::WaitActive, false},
        {"giver then spot, leave the spot", true, Then::LeaveSpot, kFood, true, kTalk, QuestState::WaitActive, false},
        {"spot then giver, leave the giver", false, Then::LeaveGiver, kTalk, true, kFood, QuestState::WaitActive, false},
        {"spot then giver, leave the spot", false, Then::LeaveSpot, kTalk, true, kTalk, QuestState::WaitActive, false},
        {"spot then giver, talk: food is offered", false, Then::Click, kTalk, true, kFood, QuestState::Active, false},
        {"giver then spot, food: talk is offered", true, Then::Click, kFood, true, kTalk, QuestState::WaitActive, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadInteract();
        // The spot's reach and A's overlap round x = -1 (B stands on the other side of A).
        PosPutFood& spot = AddFeedingSpot(Vec3(-2.f, 0.f, 0.f));
        const Vec3 giverOnly(0.6f, 0.f, 0.f), both(-1.f, 0.f, 0.f), spotOnly(-2.6f, 0.f, 0.f);
        MoveMe(c.giverFirst ? giverOnly : spotOnly);
        MoveMe(both);
        EXPECT_TRUE(ButtonShown());
        EXPECT_EQ(Caption(), c.caption);
        switch (c.then) {
            case Then::LeaveGiver: MoveMe(spotOnly); break;
            case Then::LeaveSpot: MoveMe(giverOnly); break;
            case Then::Click: Click(); break;
        }
        EXPECT_EQ(ButtonShown(), c.shownAfter);
        if (c.shownAfter) {
            EXPECT_EQ(Caption(), c.captionAfter);
        }
        EXPECT_EQ(Giver("GiverA").GetQuestState(), c.questAfter);
        EXPECT_EQ(spot._isActive, c.foodAfter);
        // The fallback is a working offer: its click does what its caption says.
        if (c.shownAfter) {
            Click();
            EXPECT_FALSE(ButtonShown()) << "nothing is left to offer";
            if (std::string(c.captionAfter) == kFood) {
                EXPECT_TRUE(spot._isActive);
            } else {
                EXPECT_EQ(Giver("GiverA").GetQuestState(), QuestState::Active);
            }
        }
        // Walking off from both, the giver waits again while its quest is open.
        MoveMe(kAway);
        EXPECT_FALSE(ButtonShown());
        for (SceneObject* o : std::vector<SceneObject*>(scene().roots())) scene().Destroy(*o);
        StepFrames(1);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

// In two givers' reaches: leaving the one offered falls back to the other giver, whose click
// then accepts that giver's quest.
TEST_F(InteractTest, LeavingOneOfTwoGiversOffersTheOther) {
    LoadInteract();
    // B moved up beside A: their reaches overlap round x = 1.1.
    scene().FindByPath("/GiverB")->transform().SetPosition(Vec3(2.2f, 0.f, 0.f));
    MoveMe(Vec3(2.6f, 0.f, 0.f));  // in B's reach only
    ASSERT_TRUE(ButtonShown());
    EXPECT_EQ(talk_->questNPC(), &Giver("GiverB"));
    MoveMe(Vec3(1.1f, 0.f, 0.f));  // A's too, entered last
    ASSERT_TRUE(ButtonShown());
    EXPECT_EQ(talk_->questNPC(), &Giver("GiverA"));
    MoveMe(Vec3(2.6f, 0.f, 0.f));  // left A, still in B
    ASSERT_TRUE(ButtonShown());
    EXPECT_EQ(Caption(), PlayerNPCCommunication::kTalkText);
    EXPECT_EQ(talk_->questNPC(), &Giver("GiverB"));
    EXPECT_EQ(Giver("GiverA").GetNPCQuestState(), NpcQuestState::Wait);
    EXPECT_EQ(Giver("GiverB").GetNPCQuestState(), NpcQuestState::CanTalk);
    Click();
    EXPECT_EQ(Giver("GiverB").GetQuestState(), QuestState::Active);
    EXPECT_EQ(Giver("GiverA").GetQuestState(), QuestState::WaitActive);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(InteractTest, ThePhotoEventClosesOnlyTheActiveQuest) {
    LoadInteract();
    QuestNPC& a = Giver("GiverA");
    QuestNPC& b = Giver("GiverB");
    a.PlayerActiveQuest();
    b.PlayerActiveQuest();
    const struct {
        int id;
        QuestState a;
        QuestState b;
        int active;  // id of the active quest afterwards, 0 for none
    } steps[] = {
        {1, QuestState::Active, QuestState::Active, 2},  // A is open but not the active quest
        {7, QuestState::Active, QuestState::Active, 2},
        {2, QuestState::Active, QuestState::Done, 1},
        {2, QuestState::Active, QuestState::Done, 1},
        {1, QuestState::Done, QuestState::Done, 0},
        {1, QuestState::Done, QuestState::Done, 0},  // no active quest: ignored
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.id);
        hub_->ActiveEventTakePhoto(s.id);
        EXPECT_EQ(a.GetQuestState(), s.a);
        EXPECT_EQ(b.GetQuestState(), s.b);
        QuestNPC* current = manager_->GetQuestCurrent();
        EXPECT_EQ(current ? current->GetIDQuest() : 0, s.active);
    }
    EXPECT_FALSE(Icon("GiverB").activeSelf()) << "a closed giver hides its icon";
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(InteractTest, HiddenOnceThePhotoEventNoLongerClosesQuests) {
    LoadInteract();
    Giver("GiverA").PlayerActiveQuest();
    talk_->SetEnabled(false);
    talk_->SetEnabled(true);
    StepFrames(1);
    hub_->ActiveEventTakePhoto(1);
    EXPECT_EQ(Giver("GiverA").GetQuestState(), QuestState::Active);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(InteractTest, TheSceneMustWireTheButtonAndTheContact) {
    const struct {
        const char* components;
        const char* error;
    } cases[] = {
        {R"([{"type": "PlayerNPCCommunication"}])", "_buttonInteract naming the context button"},
        {R"([{"type": "PlayerTriggerCheck"}])",
         "_playerNPCCommunication naming the player's object"},
        {R"([{"type": "ButtonInteract"}])",
         "_buttonPlayerInteract naming the context button's Button"},
    };
    for (const auto& c : cases) {
        const std::string error =
            LoadError(scene(), std::string(R"({"objects": [{"name": "X", "components": )") +
                                   c.components + "}]}");
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sq::test
