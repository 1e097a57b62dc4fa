// The whole game by script from a fresh start on the shipped meadow (assets/scripts/full-game.json,
// written by tools/scenegen/full_game.py): four quests, two accepted before either is done, each
// closed by a satisfying photo, one photo of nothing in between. After every step the state dump
// must show what the player would see: the givers' quest states, the active quest, the popup, the
// quest arrow, and which target objects are tracked.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "E2E.h"

namespace sq {
namespace {

using test::GameRun;
using nlohmann::json;

// Quest states as the dumps show them.
constexpr int W = 0, A = 1, D = 2;
// Target kinds: girl, bird, monster, night monster.
constexpr int kKinds = 4;

struct Step {
    const char* dump;
    int lily, rowan, finn, ash;      // the givers' quest states
    const char* active;              // the active quest's giver (scene id), or null
    const char* popupName;           // the quest popup's name, or null when the popup is hidden
    int targetsOn[kKinds];           // tracked target objects of each kind
    bool photoFailedLogged;          // "photo faild" is in the log by now
};

// The meadow's flock has eight birds and the pond two monsters.
const Step kSteps[] = {
    {"00-start.json", W, W, W, W, nullptr, nullptr, {0, 0, 0, 0}, false},
    {"01-lily-accepted.json", A, W, W, W, "girlGiver", "A photo of Lily", {1, 0, 0, 0}, false},
    {"02-rowan-accepted.json", A, A, W, W, "birdwatcherGiver", "Three birds", {0, 8, 0, 0}, false},
    {"03-birds-aim.json", A, A, W, W, "birdwatcherGiver", "Three birds", {0, 8, 0, 0}, false},
    {"03-birds.json", A, D, W, W, "girlGiver", "A photo of Lily", {1, 0, 0, 0}, false},
    {"04-nothing.json", A, D, W, W, "girlGiver", "A photo of Lily", {1, 0, 0, 0}, true},
    {"05-lily.json", D, D, W, W, nullptr, nullptr, {0, 0, 0, 0}, true},
    {"06-finn-accepted.json", D, D, A, W, "fisherGiver", "The pond monster", {0, 0, 2, 0}, true},
    {"07-monster-aim.json", D, D, A, W, "fisherGiver", "The pond monster", {0, 0, 2, 0}, true},
    {"07-monster.json", D, D, D, W, nullptr, nullptr, {0, 0, 0, 0}, true},
    {"08-ash-accepted.json", D, D, D, A, "elderGiver", "The night monster", {0, 0, 0, 1}, true},
    {"10-night-monster-aim.json", D, D, D, A, "elderGiver", "The night monster", {0, 0, 0, 1}, true},
    {"10-night-monster.json", D, D, D, D, nullptr, nullptr, {0, 0, 0, 0}, true},
};

const json* FindById(const json& dump, const std::string& id) {
    for (const auto& o : dump["objects"]) {
        if (o.value("id", "") == id) return &o;
    }
    return nullptr;
}

const json* Component(const json& object, const std::string& type) {
    for (const auto& c : object["components"]) {
        if (c["type"] == type) return &c;
    }
    return nullptr;
}

class FullGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = new GameRun(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
        run_->options.scriptPath = std::string(SQ_E2E_PHOTO_ASSETS) + "/scripts/full-game.json";
        App app;
        exit_ = app.Run(run_->options);
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static json Dump(const char* name) { return run_->Dump(name); }

    static GameRun* run_;
    static int exit_;
};
GameRun* FullGame::run_ = nullptr;
int FullGame::exit_ = -1;

TEST_F(FullGame, EveryStepShowsTheQuestsThePopupAndTheTrackedTargets) {
    ASSERT_EQ(exit_, kExitOk);
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.dump);
        const json d = Dump(s.dump);
        const std::map<std::string, int> states = {
            {"girlGiver", s.lily}, {"birdwatcherGiver", s.rowan}, {"fisherGiver", s.finn}, {"elderGiver", s.ash}};
        for (const auto& [id, state] : states) {
            const json* giver = FindById(d, id);
            ASSERT_NE(giver, nullptr) << id;
            EXPECT_EQ((*Component(*giver, "QuestNPC"))["fields"]["_questState"], state) << id;
        }

        const json* manager = nullptr;
        for (const auto& o : d["objects"]) {
            if (Component(o, "QuestManager")) manager = Component(o, "QuestManager");
        }
        ASSERT_NE(manager, nullptr);
        const json& current = (*manager)["fields"]["_questNpc"];
        if (s.active) {
            EXPECT_EQ(current, s.active);
        } else {
            EXPECT_TRUE(current.is_null()) << current;
        }

        // The popup shows the active quest's name; with no quest it is hidden.
        const json* popup = FindById(d, "questPopup");
        ASSERT_NE(popup, nullptr);
        if (s.popupName) {
            EXPECT_TRUE((*popup)["activeInHierarchy"].get<bool>());
            const json* name = FindById(d, "questPopupName");
            ASSERT_NE(name, nullptr);
            EXPECT_EQ((*Component(*name, "Text"))["fields"]["text"], s.popupName);
        } else if (!s.active) {
            EXPECT_FALSE((*popup)["activeInHierarchy"].get<bool>());
        }

        // The arrow follows the active quest's giver, and is gone with no quest.
        const json* arrows = FindById(d, "questArrows");
        ASSERT_NE(arrows, nullptr);
        const json& arrowFields = (*Component(*arrows, "ArrowTargetManager"))["fields"];
        if (s.active) {
            EXPECT_EQ(arrowFields["questNPCTemp"], s.active);
            EXPECT_FALSE(arrowFields["arrowIconTemp"].is_null());
        } else {
            EXPECT_TRUE(arrowFields["arrowIconTemp"].is_null());
        }

        int on[kKinds] = {0, 0, 0, 0};
        for (const auto& o : d["objects"]) {
            const json* t = Component(o, "TargetObject");
            if (!t || !(*t)["enabled"].get<bool>()) continue;
            const int kind = (*t)["fields"]["_typeOfThisObject"].get<int>();
            ASSERT_GE(kind, 0);
            ASSERT_LT(kind, kKinds);
            ++on[kind];
        }
        for (int k = 0; k < kKinds; ++k) EXPECT_EQ(on[k], s.targetsOn[k]) << "kind " << k;

        int failed = 0;
        for (const auto& line : d["log"]) failed += line["message"] == "photo faild" ? 1 : 0;
        EXPECT_EQ(failed, s.photoFailedLogged ? 1 : 0) << "one photo of nothing, logged once";
        for (const auto& line : d["log"]) EXPECT_NE(line["level"], "error") << line["message"];
    }
}

TEST_F(FullGame, AcceptingTheNightQuestBringsNightAndItsPhotoStartsTheChase) {
    ASSERT_EQ(exit_, kExitOk);
    const json night = Dump("09-night.json");
    const json* sun = FindById(night, "sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_NEAR((*Component(*sun, "Light"))["fields"]["intensity"].get<double>(), 0.11, 1e-3) << "the fade has ended";
    const json accepted = Dump("08-ash-accepted.json");
    const json* before = FindById(accepted, "nightMonster");
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE((*Component(*before, "MonsterNightControll"))["fields"]["_followPlayer"].get<bool>());

    // The satisfying photo's after-photo action sets the monster running at the player; by the
    // end it has caught up (within its attack reach of 1 unit, give or take the player's radius).
    const json shot = Dump("10-night-monster.json");
    const json end = Dump("11-end.json");
    const json* monster = FindById(end, "nightMonster");
    const json* player = FindById(end, "player");
    ASSERT_NE(monster, nullptr);
    ASSERT_NE(player, nullptr);
    const json aim = Dump("10-night-monster-aim.json");
    const json* start = FindById(aim, "nightMonster");
    ASSERT_NE(start, nullptr);
    auto flat = [](const json& a, const json& b) {
        return std::hypot(a["position"][0].get<double>() - b["position"][0].get<double>(),
                          a["position"][2].get<double>() - b["position"][2].get<double>());
    };
    EXPECT_GT(flat(*start, *monster), 3.0) << "the monster ran";
    EXPECT_LT(flat(*monster, *player), 1.5) << "and reached the player";
    EXPECT_TRUE((*Component(*FindById(shot, "nightMonster"), "MonsterNightControll"))["fields"]["_followPlayer"].get<bool>());
}

}  // namespace
}  // namespace sq
