// First frames whose order the scene file would otherwise decide: whatever order the objects are
// listed in, every target (birds included) has subscribed before the quest manager switches them
// all off, the popup and the speech bubbles hide themselves at load, and the popup hears a
// satisfying photo before the player's interaction closes the quest.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "QuestsScene.h"

namespace sq::test {
namespace {

struct OrderCase {
    const char* name;
    std::vector<std::string> (*order)(std::vector<std::string>);
};

std::vector<std::string> AsWritten(std::vector<std::string> p) { return p; }
std::vector<std::string> Reversed(std::vector<std::string> p) {
    std::reverse(p.begin(), p.end());
    return p;
}
/// Manager, popup and closer first; the hub, the targets and the bird last.
std::vector<std::string> QuestPartsFirst(std::vector<std::string> p) {
    auto rank = [](const std::string& s) {
        if (s.find("\"QuestManager\"") != std::string::npos) return 0;
        if (s.find("\"PopupQuest\"") != std::string::npos) return 1;
        if (s.find("\"CloserProbe\"") != std::string::npos) return 2;
        if (s.find("\"EventManager\"") != std::string::npos) return 5;
        if (s.find("\"TargetObject\"") != std::string::npos) return 6;
        return 3;
    };
    std::stable_sort(p.begin(), p.end(), [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    return p;
}
template <unsigned Seed>
std::vector<std::string> Shuffled(std::vector<std::string> p) {
    std::mt19937 random(Seed);
    std::shuffle(p.begin(), p.end(), random);
    return p;
}

class FirstFrameOrderTest : public QuestsFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(FirstFrameOrderTest, HoldsWhateverOrderTheSceneListsItsObjectsIn) {
    Load(GetParam().order(StandardPieces()));
    StepFrames(1);

    // Every target is off until a quest asks for its kind, the bird too, which lands on its own
    // first frame.
    EXPECT_FALSE(Target("GirlTarget").enabled());
    EXPECT_FALSE(Target("Bird").enabled());
    EXPECT_EQ(hub_->OnEventActiveIcon.Count(), 3u) << "two targets and the probe subscribed";
    // The popup and the bubbles are hidden, the mood icons show the waiting picture.
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(scene().FindByPath("/QuestCanvas/DoneZone")->activeSelf());
    for (const char* g : {"GiverA", "GiverB", "GiverC"}) {
        SCOPED_TRACE(g);
        EXPECT_FALSE(Bubble(g).activeSelf());
        EXPECT_TRUE(Icon(g).activeSelf());
        EXPECT_EQ(IconPicture(g), "pictures/wait.png");
    }

    // Accepting switches on exactly the kinds asked for; the lines start.
    Giver("GiverB").PlayerActiveQuest();
    EXPECT_TRUE(Target("GirlTarget").enabled());
    EXPECT_TRUE(Target("Bird").enabled());
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(Bubble("GiverB").activeSelf());

    // A satisfying photo: the card waits for the burst, then hides with it.
    hub_->ActiveEventTakePhoto(2);
    EXPECT_EQ(Giver("GiverB").GetQuestState(), QuestState::Done);
    EXPECT_TRUE(PopupShown()) << LogText() << hub_->OnEventTakePhoto.Count() << " " << static_cast<const void*>((*hub_->OnEventTakePhoto.Load())[0].receiver()) << " popup " << static_cast<const void*>(popup_);
    StepFrames(1);
    EXPECT_TRUE(BurstPlaying());
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(Target("GirlTarget").enabled());
    EXPECT_FALSE(Target("Bird").enabled());
    EXPECT_EQ(Errors(), 0) << LogText();
}

INSTANTIATE_TEST_SUITE_P(Orders, FirstFrameOrderTest,
                         ::testing::Values(OrderCase{"AsWritten", AsWritten}, OrderCase{"Reversed", Reversed},
                                           OrderCase{"QuestPartsFirst", QuestPartsFirst},
                                           OrderCase{"Shuffled1", Shuffled<1>}, OrderCase{"Shuffled2", Shuffled<2>},
                                           OrderCase{"Shuffled3", Shuffled<3>}),
                         [](const ::testing::TestParamInfo<OrderCase>& p) { return std::string(p.param.name); });

class FirstFrameLoadTest : public QuestsFixture {};

TEST_F(FirstFrameLoadTest, ASceneThatWouldMissAFirstFrameStepIsRefused) {
    std::string bubbleHidden = GiverPiece("GiverA", 1, "[]");
    const std::string shownBubble = R"({"id": "GiverA.Bubble", "name": "GiverA.Bubble", "components")";
    bubbleHidden.replace(bubbleHidden.find(shownBubble), shownBubble.size(),
                         R"({"id": "GiverA.Bubble", "name": "GiverA.Bubble", "active": false, "components")");
    std::string managerOff = ManagerPiece();
    managerOff.replace(managerOff.find(R"("type": "QuestManager")"), 22, R"("type": "QuestManager", "enabled": false)");
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        const char* mentions;
    };
    const Case cases[] = {
        {"the popup hidden at load", {HubPiece(), PopupPiece(false), ManagerPiece()}, "hides itself on its first frame"},
        {"a bubble hidden at load", {HubPiece(), bubbleHidden}, "hides itself when created"},
        {"the quest manager disabled", {HubPiece(), PopupPiece(), managerOff}, "switches every target off"},
        {"no quest screen", {HubPiece(), PopupPiece(), R"({"name": "M", "components": [{"type": "QuestManager"}]})"},
         "_questScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string objects;
        for (const std::string& p : c.pieces) objects += (objects.empty() ? "" : ",") + p;
        const std::string error = LoadError(scene(), R"({"objects": [)" + objects + "]}");
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sq::test
