// The whole game by script from a fresh start on the shipped meadow (assets/scripts/full-game.json,
// written by tools/scenegen/full_game.py): four quests, two accepted before either is done, each
// closed by a satisfying photo, one photo of nothing in between. After every step the state dump
// must show what the player would see: the givers' quest states, the active quest, the popup, the
// quest arrow, and which target objects are tracked.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "E2E.h"
#include "camera/PhotoAlbum.h"
#include "platform/core/FileShare.h"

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

// A field of a component of the object with this scene id.
const json& FieldOf(const json& dump, const std::string& id, const std::string& type, const std::string& field) {
    const json* o = FindById(dump, id);
    if (!o) throw std::runtime_error("no object " + id);
    const json* c = Component(*o, type);
    if (!c) throw std::runtime_error("no " + type + " on " + id);
    return (*c)["fields"][field];
}
std::string TextOf(const json& dump, const std::string& id) { return FieldOf(dump, id, "Text", "text"); }
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
bool Shown(const json& dump, const std::string& id) {
    const json* o = FindById(dump, id);
    if (!o) throw std::runtime_error("no object " + id);
    return (*o)["activeInHierarchy"].get<bool>();
}

class FullGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = new GameRun(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
        run_->options.scriptPath = std::string(SQ_E2E_PHOTO_ASSETS) + "/scripts/full-game.json";
        // As the desktop game's --photos does: every photo saved into a folder.
        PhotoAlbum::SetPhotoFolder((run_->dir.Path() / "photos").string());
        // As a browser page does: the album's share button hands photos to the device.
        FileShare::SetBackend([](const std::string& name, const std::string& mime, const std::vector<uint8_t>& bytes) {
            shared_.push_back({name, mime, bytes});
        });
        App app;
        exit_ = app.Run(run_->options);
        PhotoAlbum::SetPhotoFolder("");
        FileShare::SetBackend({});
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static json Dump(const char* name) { return run_->Dump(name); }

    struct SharedFile {
        std::string name, mime;
        std::vector<uint8_t> bytes;
    };
    static GameRun* run_;
    static int exit_;
    static std::vector<SharedFile> shared_;
};
GameRun* FullGame::run_ = nullptr;
int FullGame::exit_ = -1;
std::vector<FullGame::SharedFile> FullGame::shared_;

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

// After every shot a card gives the verdict over the shown photo, from the registry's tally.
TEST_F(FullGame, EveryShotGetsAVerdictCard) {
    ASSERT_EQ(exit_, kExitOk);
    struct Card {
        const char* dump;
        bool shown;
        const char* title;
        const char* detail;
    };
    const Card kCards[] = {
        {"03-birds-aim.json", false, nullptr, nullptr},
        {"03-birds.json", true, "Quest complete!", "For Rowan"},
        {"04-nothing.json", true, "Not quite", "Lily isn't in the frame"},
        {"05-lily.json", true, "Quest complete!", "For Lily"},
        {"06-finn-accepted.json", false, nullptr, nullptr},
        {"07-monster.json", true, "Quest complete!", "For Finn"},
        {"10-night-monster.json", true, "Quest complete!", "For Old Ash"},
        {"11-end.json", false, nullptr, nullptr},
    };
    for (const Card& c : kCards) {
        SCOPED_TRACE(c.dump);
        const json d = Dump(c.dump);
        EXPECT_EQ(Shown(d, "verdictCard"), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(TextOf(d, "verdictTitle"), c.title);
        EXPECT_EQ(TextOf(d, "verdictDetail"), c.detail);
        // The card carries the photo it judges.
        EXPECT_FALSE(FieldOf(d, "verdictPhoto", "Image", "sprite").is_null());
    }
}

// While framing, the popup's checklist ticks the locked targets of each requirement.
TEST_F(FullGame, ThePopupTicksEachRequirementWhileFraming) {
    ASSERT_EQ(exit_, kExitOk);
    struct Ticks {
        const char* dump;
        int ticked, boxes;
        const char* label;
    };
    const Ticks kTicks[] = {
        {"02-rowan-accepted.json", 0, 3, "3 birds"},   // walking: all open
        {"03-birds-aim.json", 3, 3, "3 birds"},
        {"04-nothing-aim.json", 0, 1, "Lily"},          // facing away from her
        {"05-lily-aim.json", 1, 1, "Lily"},
        {"07-monster-aim.json", 1, 1, "Pond monster"},
        {"10-night-monster-aim.json", 1, 1, "Night monster"},
    };
    for (const Ticks& t : kTicks) {
        SCOPED_TRACE(t.dump);
        const json d = Dump(t.dump);
        EXPECT_EQ(FieldOf(d, "questPopup", "QuestChecklist", "_ticked"), json::array({t.ticked}));
        EXPECT_EQ(FieldOf(d, "questPopup", "QuestChecklist", "_boxes"), json::array({t.boxes}));
        EXPECT_TRUE(Shown(d, "questCheck0"));
        EXPECT_FALSE(Shown(d, "questCheck1")) << "one requirement, one row";
        EXPECT_EQ(TextOf(d, "questCheck0Label"), t.label);
    }
}

// The continue and exit buttons come up with the shown photo but take no press until the photo
// camera takes them (3.2 s after the shutter); until then they look it.
TEST_F(FullGame, AfterTheShotContinueAndExitWaitVisiblyUntilTheyWork) {
    ASSERT_EQ(exit_, kExitOk);
    const json aim = Dump("03-birds-aim.json");
    const json shot = Dump("03-birds.json");  // 2.6 s after the shutter
    EXPECT_TRUE(FieldOf(aim, "player", "PlayerManager", "_afterShotButtonsReady").get<bool>());
    EXPECT_FALSE(FieldOf(shot, "player", "PlayerManager", "_afterShotButtonsReady").get<bool>());
    for (const char* button : {"continueButton", "exitButton"}) {
        SCOPED_TRACE(button);
        EXPECT_TRUE(Shown(shot, button));
        EXPECT_FALSE(FieldOf(shot, button, "Button", "interactable").get<bool>());
        const std::string face = std::string(button) + "Face";
        EXPECT_LT(FieldOf(shot, face, "Image", "color")[3].get<double>(),
                  FieldOf(aim, face, "Image", "color")[3].get<double>())
            << "greyed while waiting";
    }
    // Once taken, the exit lowered the camera each time: the next giver's dump is walking.
    EXPECT_TRUE(FieldOf(Dump("06-finn-accepted.json"), "exitButton", "Button", "interactable").get<bool>());
}

// The fourth quest closed: a closing card with this play's successful photos, then day again.
TEST_F(FullGame, TheLastQuestBringsTheClosingCardAndThenDay) {
    ASSERT_EQ(exit_, kExitOk);
    EXPECT_FALSE(Shown(Dump("10-night-monster.json"), "closingCard")) << "the verdict comes first";
    const json end = Dump("11-end.json");
    ASSERT_TRUE(Shown(end, "closingCard"));
    EXPECT_EQ(TextOf(end, "closingTitle"), "Every quest is done!");
    const char* kQuests[] = {"Three birds", "A photo of Lily", "The pond monster", "The night monster"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Shown(end, "closingPhoto" + std::to_string(i)));
        EXPECT_FALSE(FieldOf(end, "closingPhoto" + std::to_string(i) + "Picture", "Image", "sprite").is_null());
        EXPECT_EQ(TextOf(end, "closingCaption" + std::to_string(i)), kQuests[i]);
    }
    const json day = Dump("12-day.json");
    EXPECT_FALSE(Shown(day, "closingCard"));
    EXPECT_NEAR(FieldOf(day, "sun", "Light", "intensity").get<double>(), 0.65, 1e-3) << "night has lifted";
    EXPECT_FALSE(FieldOf(day, "nightMonster", "MonsterNightControll", "_followPlayer").get<bool>());
}

// Every photo of the play is in the album: the contact sheet lists them newest first with the
// quest each closed; one opens full screen and a swipe goes on to the next. With a photo folder
// set, each photo is also a PNG named by its time.
TEST_F(FullGame, TheAlbumKeepsEveryPhotoOfThePlay) {
    ASSERT_EQ(exit_, kExitOk);
    const json sheet = Dump("13-album.json");
    EXPECT_EQ(FieldOf(sheet, "album", "PhotoAlbum", "_photoCount"), 5);
    ASSERT_TRUE(Shown(sheet, "albumSheet"));
    EXPECT_EQ(TextOf(sheet, "albumTitle"), "Album (5 photos)");
    const char* kCaptions[] = {"The night monster", "The pond monster", "A photo of Lily", "Just a photo",
                               "Three birds"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Shown(sheet, "albumCell" + std::to_string(i)));
        EXPECT_EQ(TextOf(sheet, "albumCell" + std::to_string(i) + "Caption"), kCaptions[i]);
    }
    EXPECT_FALSE(Shown(sheet, "albumCell5"));

    const json photo = Dump("14-photo.json");
    ASSERT_TRUE(Shown(photo, "albumViewer"));
    EXPECT_EQ(TextOf(photo, "albumViewerCount"), "1 / 5");
    EXPECT_EQ(TextOf(photo, "albumViewerCaption"), "The night monster for Old Ash");
    const json swiped = Dump("15-swiped.json");
    EXPECT_EQ(TextOf(swiped, "albumViewerCount"), "2 / 5");
    EXPECT_EQ(TextOf(swiped, "albumViewerCaption"), "The pond monster for Finn");

    int pngs = 0;
    for (const auto& f : std::filesystem::directory_iterator(run_->dir.Path() / "photos")) {
        const std::string name = f.path().filename().string();
        EXPECT_EQ(name.rfind("snapquest-", 0), 0u) << name;
        EXPECT_EQ(f.path().extension(), ".png") << name;
        ++pngs;
    }
    EXPECT_EQ(pngs, 5);

    // Shared from the full-screen view: the photo on show, as the PNG it was saved as.
    const json shared = Dump("16-shared.json");
    EXPECT_TRUE(Shown(shared, "albumShare"));
    EXPECT_EQ(FieldOf(shared, "album", "PhotoAlbum", "_shareCount"), 1);
    ASSERT_EQ(shared_.size(), 1u);
    EXPECT_EQ(shared_[0].mime, "image/png");
    EXPECT_TRUE(std::filesystem::exists(run_->dir.Path() / "photos" / shared_[0].name)) << shared_[0].name;
    const std::vector<uint8_t> saved = ReadBytes(run_->dir.Path() / "photos" / shared_[0].name);
    EXPECT_EQ(shared_[0].bytes, saved);  // the pond monster's photo, byte for byte
}

// Guidance for a first play: one hint at a time until it has been done, none while aiming, and
// during the night quest how to find its monster.
TEST_F(FullGame, FirstPlayHintsGuideUntilEachIsDone) {
    ASSERT_EQ(exit_, kExitOk);
    struct Hint {
        const char* dump;
        const char* text;  // null: no hint
    };
    const Hint kHints[] = {
        {"00-start.json", "Drag up to walk"},
        {"01-lily-accepted.json", "Drag sideways to turn"},  // placed facing her: walked, not turned
        {"03-birds-aim.json", nullptr},
        {"06-finn-accepted.json", nullptr},
        {"09-night.json", "Look for two glowing eyes in the dark"},
        {"12-day.json", nullptr},
    };
    for (const Hint& h : kHints) {
        SCOPED_TRACE(h.dump);
        const json d = Dump(h.dump);
        EXPECT_EQ(Shown(d, "hintCard"), h.text != nullptr);
        if (h.text) {
            EXPECT_EQ(TextOf(d, "hintText"), h.text);
        }
    }
}

// In the dark the night monster is found from where its quest is given: turned round beside Old
// Ash, the player has it in clear sight (its eyes glow, in the model).
TEST_F(FullGame, TheNightMonsterIsInSightFromOldAsh) {
    ASSERT_EQ(exit_, kExitOk);
    const json seen = Dump("09-night-monster-seen.json");
    EXPECT_TRUE(FieldOf(seen, "nightMonster", "TargetObject", "_isVisible").get<bool>());
    const json* ash = FindById(seen, "elderGiver");
    const json* monster = FindById(seen, "nightMonster");
    ASSERT_NE(ash, nullptr);
    ASSERT_NE(monster, nullptr);
    const double d = std::hypot((*ash)["position"][0].get<double>() - (*monster)["position"][0].get<double>(),
                                (*ash)["position"][2].get<double>() - (*monster)["position"][2].get<double>());
    EXPECT_LT(d, 12.0) << "close enough to be made out at night";
}

// On the meadow itself: Lily behind the big rock beside her, seen before (her icon was up while
// she talked), is "hidden", not missing from the frame; in the open she closes her quest.
TEST(VerdictOnTheMeadow, AGiverBehindTheRockIsHidden) {
    GameRun run(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
    ASSERT_EQ(run.Play(R"({ "steps": [
        {"at": 0.5, "place": {"object": "Player", "position": [0.9, 0.543, 9.6], "yaw": 0}},
        {"at": 1.5, "click": "ContextButton"},
        {"at": 2.5, "place": {"object": "Player", "position": [-4.34, 0.381, 8.69], "yaw": 61.8}},
        {"at": 3.0, "click": "CameraButton"},
        {"at": 4.5, "dump": "aim.json"},
        {"at": 4.6, "click": "Shutter"},
        {"at": 7.2, "dump": "hidden.json"} ], "end": 7.3 })"),
              kExitOk);
    const json aim = run.Dump("aim.json");
    EXPECT_EQ(FieldOf(aim, "questPopup", "QuestChecklist", "_ticked"), json::array({0}));
    const json d = run.Dump("hidden.json");
    ASSERT_TRUE(Shown(d, "verdictCard"));
    EXPECT_EQ(TextOf(d, "verdictTitle"), "Not quite");
    EXPECT_EQ(TextOf(d, "verdictDetail"), "Lily is hidden");
}

// The same whole game at 4 frames a second: every press of the script lands once the game takes it.
TEST(FullGameAtFourFramesASecond, Completes) {
    GameRun run(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
    run.options.fixedStep = 0.25;
    run.options.scriptPath = std::string(SQ_E2E_PHOTO_ASSETS) + "/scripts/full-game.json";
    App app;
    ASSERT_EQ(app.Run(run.options), kExitOk);
    const json end = run.Dump("11-end.json");
    for (const char* id : {"girlGiver", "birdwatcherGiver", "fisherGiver", "elderGiver"}) {
        EXPECT_EQ(FieldOf(end, id, "QuestNPC", "_questState"), D) << id;
    }
    EXPECT_TRUE(Shown(end, "closingCard"));
    EXPECT_EQ(FieldOf(run.Dump("13-album.json"), "album", "PhotoAlbum", "_photoCount"), 5);
    // Without a photo folder the album keeps its photos in memory only: the run wrote its dumps.
    for (const auto& f : std::filesystem::recursive_directory_iterator(run.dir.Path())) {
        const std::string ext = f.path().extension().string();
        EXPECT_TRUE(ext == ".json" || f.is_directory()) << f.path();
    }
}

}  // namespace
}  // namespace sq
