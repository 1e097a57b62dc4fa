// The quest popup: placement and hiding on its first frame, showing the active quest, and the
// completion: the burst first, then the change of quest (or the hide), one frame later.
#include <gtest/gtest.h>

#include <string>

#include "QuestsScene.h"
#include "platform/ui/WidgetRect.h"

namespace sq::test {
namespace {

class PopupQuestTest : public QuestsFixture {
protected:
    void SetUp() override {
        LoadStandard();
        StepFrames(1);
    }
    WidgetRect& Rect(const char* path) { return *scene().FindByPath(path)->GetComponent<WidgetRect>(); }
};

TEST_F(PopupQuestTest, TheFirstFramePlacesTheDoneElementShowsTheZoneAndHidesTheCard) {
    // The zone's pivot is its top-left corner at (40, -220) from the canvas's top-left; 120 tall.
    EXPECT_EQ(popup_->startPosForPopupDone(), Vec2(40.f, -220.f + 120.f));
    EXPECT_EQ(Rect("/QuestCanvas/PopupDone").anchoredPosition(), Vec2(40.f, -100.f));
    EXPECT_TRUE(scene().FindByPath("/QuestCanvas/DoneZone")->activeSelf());
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(hub_->OnEventTakePhoto.Count(), 2u) << "the popup and the closer";
}

struct CompletionCase {
    const char* name;
    const char* accepted;   // givers accepted, in order
    int photoId;            // id carried by the take-photo event
    float timeScale;
    const char* afterName;  // the card once the completion has played ("" = hidden)
};

class PopupCompletionTest : public PopupQuestTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(PopupCompletionTest, TheBurstPlaysFirstAndTheCardChangesWithItOnTheNextFrame) {
    const CompletionCase& c = GetParam();
    for (const char* g = c.accepted; *g; ++g) Giver(std::string("Giver") + *g).PlayerActiveQuest();
    const std::string before = PopupName();
    time().SetTimeScale(c.timeScale);

    hub_->ActiveEventTakePhoto(c.photoId);
    // The quest may be closed already, but the card waits for the burst.
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(PopupName(), before);
    EXPECT_FALSE(BurstPlaying());

    StepFrames(1);
    EXPECT_TRUE(BurstPlaying());
    EXPECT_EQ(PopupShown(), std::string(c.afterName) != "");
    if (PopupShown()) {
        EXPECT_EQ(PopupName(), c.afterName);
    }
    EXPECT_FALSE(popup_->isDelayShowQuest());
    EXPECT_FALSE(popup_->delayShowQuest());
    EXPECT_EQ(Errors(), 0) << LogText();
}

INSTANTIATE_TEST_SUITE_P(
    Completions, PopupCompletionTest,
    ::testing::Values(CompletionCase{"TheLastOpenQuest_HidesAfterTheBurst", "A", 1, 1.f, ""},
                      CompletionCase{"BWhileAIsOpen_ShowsAAfterTheBurst", "AB", 2, 1.f, "Quest GiverA"},
                      CompletionCase{"AnIdOfNoActiveQuest_OnlyTheBurst", "AB", 1, 1.f, "Quest GiverB"},
                      CompletionCase{"AtTimeScaleZero_StillOnTheNextFrame", "AB", 2, 0.f, "Quest GiverA"}),
    [](const ::testing::TestParamInfo<CompletionCase>& p) { return std::string(p.param.name); });

TEST_F(PopupQuestTest, OnlyTheLastChangeWhileACompletionIsPendingTakesEffect) {
    popup_->CompleQuest(0);
    popup_->ShowDataQuest(&Giver("GiverA"));
    popup_->ShowDataQuest(&Giver("GiverB"));
    EXPECT_FALSE(PopupShown());
    StepFrames(1);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(PopupName(), "Quest GiverB");
    EXPECT_EQ(PopupPicture(), "pictures/quest_b.png");

    popup_->CompleQuest(0);
    popup_->ShowDataQuest(&Giver("GiverC"));
    popup_->ShowDataQuest(nullptr);
    StepFrames(1);
    EXPECT_FALSE(PopupShown());
}

}  // namespace
}  // namespace sq::test
