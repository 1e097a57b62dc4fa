// The target registry: the quest comparison, the tally, the lock-zone frame's pulse, the events,
// icons made once per target, and a target counted once however often its icon reports a lock.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/tween/TweenSystem.h"
#include "quests/QuestNPC.h"
#include "targeting/TargetingScene.h"

namespace sq {
namespace {

using test::Lines;
using test::TakeCalls;

// The position in this table is the enum value: Parse casts the index to a kind and Text indexes
// with the kind. The order has to match TypeObjectTarget, for example bird = 1 and monster = 2.
const char* const kKindNames[] = {"girl", "bird", "monster", "monsterNight", "empty"};

// "bird:2 monster:1" <-> a list of records.
InforAQuestList Parse(const std::string& text) {
    InforAQuestList out;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        // "bird:2" splits at index 4 into the kind "bird" and the number 2. An item without a
        // colon makes std::stoi throw on the word itself, so a mistyped table row does not pass
        // silently.
        const size_t colon = item.find(':');
        // Every item gets a record of its own, so lists from separate Parse calls share nothing
        // and a change to one cannot reach another.
        auto r = std::make_shared<InforAQuest>();
        const std::string kind = item.substr(0, colon);
        for (int k = 0; k < 5; ++k) {
            // A word missing from the table leaves the record with its default kind and raises no
            // failure.
            if (kind == kKindNames[k]) r->objectTarget = static_cast<TypeObjectTarget>(k);
        }
        r->number = std::stoi(item.substr(colon + 1));
        out.push_back(r);
    }
    return out;
}

// The reverse of Parse, so expected lists can be written and compared as short text. An empty list
// gives "". The kind has to lie in 0..4, since it indexes the name table unchecked.
std::string Text(const InforAQuestList& list) {
    std::string out;
    for (const auto& r : list) {
        if (!out.empty()) out += " ";
        out += std::string(kKindNames[static_cast<int>(r->objectTarget)]) + ":" + std::to_string(r->number);
    }
    return out;
}

TEST(QuestComparisonTest, TheTallyMeetsTheRequirementsAsTheTableSays) {
    struct Case {
        const char* need;
        const char* tally;
        bool met;
        const char* tallyAfter;  // the reordering stays
    };
    // Besides the verdict, the rows fix how the tally is rearranged: a required kind that is found
    // moves to the place it has in the requirements. For "monster:1 bird:1", the tally "girl:1
    // bird:1 monster:1" becomes "monster:1 bird:1 girl:1". With one kind asked for, a larger
    // number than needed also passes, and an empty list on either side gives false.
    const Case cases[] = {
        {"bird:2", "bird:1", false, "bird:1"},
        {"bird:2", "bird:2", true, "bird:2"},
        {"bird:2", "bird:3", true, "bird:3"},
        {"bird:1", "monster:1 bird:1", true, "bird:1 monster:1"},
        {"bird:1", "monster:2", false, "monster:2"},
        {"bird:1 monster:1", "bird:1", false, "bird:1"},
        {"bird:2 monster:1", "bird:1 monster:1", true, "bird:1 monster:1"},
        {"bird:1 monster:1", "bird:1 girl:1", true, "bird:1 girl:1"},
        {"bird:2 monster:1", "bird:1 girl:1 monster:1", false, "bird:1 girl:1 monster:1"},
        {"girl:1 bird:2", "bird:2 monster:1 girl:1", true, "girl:1 bird:2 monster:1"},
        {"monster:1 bird:1", "girl:1 bird:1 monster:1", true, "monster:1 bird:1 girl:1"},
        {"", "bird:1", false, "bird:1"},
        {"bird:1", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.need) + " / " + c.tally);
        // Parsed afresh for each row, because the comparison may reorder the tally it is given.
        InforAQuestList tally = Parse(c.tally);
        const InforAQuestList need = Parse(c.need);
        EXPECT_EQ(TargetIconManager::CheckTargetConnect(tally, need), c.met);
        EXPECT_EQ(Text(tally), c.tallyAfter);
        EXPECT_EQ(Text(need), c.need) << "the requirements are never reordered";
    }
}

// Adds quest givers and short readings of the registry to the shared targeting scene. The readings
// go straight through registry_ and frame_, so each test calls LoadRig before using them.
class TargetIconManagerTest : public test::TargetingFixture {
protected:
    /// A quest giver with this id and requirement list, as the scene would set it.
    QuestNPC& AddGiver(int id, const std::string& needs) {
        SceneObject& o = scene().CreateObject("Giver" + std::to_string(id));
        QuestNPC* q = o.AddComponent<QuestNPC>();
        Json list = Json::array();
        for (const auto& r : Parse(needs)) {
            // Written in the form a scene file has, with the kind as its number, so the giver gets
            // its list through its serialized fields and not through the accessor.
            list.push_back({{"objectTarget", static_cast<int>(r->objectTarget)}, {"number", r->number}});
        }
        test::SetField(*q, "_idQuest", id);
        test::SetField(*q, "_listQuestTypeObjectOnQuest", list);
        return *q;
    }
    std::string Tally() const { return Text(registry_->objectTargetIdCurrent()); }
    Vec3 FrameScale() const { return frame_->transform().localScale(); }
    // Not const like its neighbours, because asking the scene for the tween system may add it.
    bool FrameTweening() { return scene().GetOrAddSystem<TweenSystem>().IsTweening(*frame_); }
};

// Each call changes one kind by one, compares the new tally with the quest and raises exactly one
// "ready" event, whether or not the verdict changed.
TEST_F(TargetIconManagerTest, EachLockChangeUpdatesTheTallyAndRaisesTheResult) {
    LoadRig();
    registry_->SetTargetObjectQuestData(&AddGiver(7, "bird:2"));
    struct Step {
        bool add;
        TypeObjectTarget kind;
        const char* tally;
        const char* event;
    };
    // The steps share one tally. Adding a known kind raises its number and a new kind is appended
    // at the end; removing lowers the number and drops the record at zero, as when the last bird
    // goes and "bird:1 monster:1" becomes "monster:1". Removing a girl that was not counted leaves
    // the tally alone and still raises the result.
    const Step steps[] = {
        {true, TypeObjectTarget::bird, "bird:1", "ready:false"},
        {true, TypeObjectTarget::bird, "bird:2", "ready:true"},
        {true, TypeObjectTarget::monster, "bird:2 monster:1", "ready:true"},
        {false, TypeObjectTarget::bird, "bird:1 monster:1", "ready:false"},
        {false, TypeObjectTarget::girl, "bird:1 monster:1", "ready:false"},  // no record: still checked
        {false, TypeObjectTarget::bird, "monster:1", "ready:false"},
        {false, TypeObjectTarget::monster, "", "ready:false"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tally);
        registry_->EffectTargetConnectObject(s.add, s.kind);
        EXPECT_EQ(Tally(), s.tally);
        EXPECT_EQ(TakeCalls(), Lines({s.event}));
    }
}

TEST_F(TargetIconManagerTest, TheFramePulsesInRealTimeWhileMetAndSettlesInGameTime) {
    LoadRig();
    registry_->SetTargetObjectQuestData(&AddGiver(1, "bird:1"));
    // An odd starting scale, so the check below can tell that the pulse resets the frame to 1 and
    // does not grow from wherever it stood.
    frame_->transform().SetLocalScale(Vec3(1.3f));
    registry_->EffectTargetConnectObject(true, TypeObjectTarget::bird);
    EXPECT_EQ(FrameScale(), Vec3(1.f)) << "the pulse starts from scale 1";
    // Game time stands still from here on, so the movement in the next frames can come from real
    // time alone.
    time().SetTimeScale(0.f);
    StepFrames(6);  // 0.1 s of real time: the top of the swing
    EXPECT_NEAR(FrameScale().x, 1.1f, 1e-4f);
    // The second six frames bring the frame back from 1.1 to 1, so a full swing takes 12 frames or
    // 0.2 s.
    StepFrames(6);
    EXPECT_NEAR(FrameScale().x, 1.f, 1e-4f);
    // Stops partway through a swing, where the scale is off 1 and a restart can be noticed.
    StepFrames(3);
    // Met again (another bird): the pulse starts over from 1.
    registry_->EffectTargetConnectObject(true, TypeObjectTarget::bird);
    EXPECT_EQ(FrameScale(), Vec3(1.f));
    // Shows that the restarted pulse is running and that the scale was not merely put back to 1.
    StepFrames(3);
    EXPECT_GT(FrameScale().x, 1.f);

    registry_->EffectTargetConnectObject(false, TypeObjectTarget::bird);  // one bird left: still met
    StepFrames(3);
    registry_->EffectTargetConnectObject(false, TypeObjectTarget::bird);
    // The tally is now empty and the quest no longer met, so the pulse has given way to the
    // return. The assertion makes sure the frame was caught away from rest; otherwise standing
    // still would prove nothing.
    const Vec3 at = FrameScale();
    ASSERT_GT(at.x, 1.f + 1e-3f);
    StepFrames(12);
    EXPECT_EQ(FrameScale(), at) << "the return runs on game time, which stands still";
    time().SetTimeScale(1.f);
    // Six frames of running game time, 0.1 s, are enough for the return to finish and for its
    // tween to be gone.
    StepFrames(6);
    EXPECT_NEAR(FrameScale().x, 1.f, 1e-5f);
    EXPECT_FALSE(FrameTweening());
}

TEST_F(TargetIconManagerTest, ANewQuestKeepsTheTallyAndNoQuestClearsEverything) {
    LoadRig();
    // Counted before a quest is set, to show below that assigning one leaves the tally as it was.
    registry_->EffectTargetConnectObject(true, TypeObjectTarget::bird);
    QuestNPC& giver = AddGiver(4, "girl:1 bird:2");
    registry_->SetTargetObjectQuestData(&giver);
    EXPECT_EQ(registry_->idQuest(), 4);
    EXPECT_EQ(Text(registry_->targetObjectQuestList()), "girl:1 bird:2");
    // Compares pointers: the registry's list holds the very records of the giver, so a change to a
    // record's number is seen on both sides.
    EXPECT_EQ(registry_->targetObjectQuestList()[0], giver.GetAllTypeObjectNeedTargetOnQuest()[0])
        << "the giver's records themselves";
    // The list around the records is separate, so removing an entry at the giver does not shorten
    // the registry's requirements during a quest.
    giver.GetAllTypeObjectNeedTargetOnQuest().pop_back();
    EXPECT_EQ(registry_->targetObjectQuestList().size(), 2u) << "a list of its own";
    EXPECT_EQ(Tally(), "bird:1");
    TakeCalls();

    // A null giver is the way to end a quest: the id becomes -1, and the requirements and the
    // tally are emptied without a "ready" event.
    registry_->SetTargetObjectQuestData(nullptr);
    EXPECT_EQ(registry_->idQuest(), -1);
    EXPECT_TRUE(registry_->targetObjectQuestList().empty());
    EXPECT_EQ(Tally(), "");
    EXPECT_TRUE(TakeCalls().empty()) << "no event";
}

TEST_F(TargetIconManagerTest, TheVerdictRaisesTheQuestIdOrLogsPhotoFaild) {
    struct Case {
        const char* need;  // nullptr: no active quest
        const char* tally;
        std::vector<std::string> events;
        int faild;
    };
    // The three outcomes: with no quest nothing happens, an unmet quest gives one log line and no
    // event, and a met quest gives the event with its id and no log line. The last row locks the
    // kinds in the opposite order to the requirements, which must not matter.
    const Case cases[] = {
        {nullptr, "bird:1", {}, 0},
        {"bird:2", "bird:1", {}, 1},
        {"bird:1 monster:1", "monster:1 bird:1", {"takePhoto:9"}, 0},
    };
    LoadRig();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.need ? c.need : "no quest");
        // Cleared for each row, so the entry count further down covers this row alone and would
        // reveal any extra message.
        Log::Clear();
        registry_->SetTargetObjectQuestData(c.need ? &AddGiver(9, c.need) : nullptr);
        for (const auto& r : Parse(c.tally)) {
            // A tally such as "bird:2" is built as two single lock reports, the way icons would
            // deliver it.
            for (int i = 0; i < r->number; ++i) registry_->EffectTargetConnectObject(true, r->objectTarget);
        }
        // The locks above have raised "ready" events; dropping them leaves the verdict's own event
        // to compare.
        TakeCalls();
        registry_->CheckQuestTarget();
        EXPECT_EQ(TakeCalls(), c.events);
        EXPECT_EQ(Count(LogLevel::Info, "photo faild"), c.faild);
        EXPECT_EQ(static_cast<int>(Log::Entries().size()), c.faild) << LogText();
        // Needed between rows, because a new quest keeps the old tally and the locks of this row
        // would count towards the next.
        registry_->SetTargetObjectQuestData(nullptr);
    }
}

TEST_F(TargetIconManagerTest, APhotoOfAMetQuestAnnouncesEachRequiredKindInOrder) {
    LoadRig();
    StepFrames(1);  // the registry's first frame: subscribed to the photo event
    registry_->SetTargetObjectQuestData(&AddGiver(2, "monster:1 bird:1"));
    // One of the two required kinds is locked, so the photo event that follows finds the quest
    // unmet and announces nothing.
    registry_->EffectTargetConnectObject(true, TypeObjectTarget::bird);
    TakeCalls();
    hub_->ActiveEventPhoto();
    EXPECT_TRUE(TakeCalls().empty()) << "not met: nothing";
    registry_->EffectTargetConnectObject(true, TypeObjectTarget::monster);
    TakeCalls();
    hub_->ActiveEventPhoto();
    // The order is that of the requirements, monster (2) before bird (1), although the bird was
    // locked first.
    EXPECT_EQ(TakeCalls(), Lines({"afterPhoto:2", "afterPhoto:1"}));
}

TEST_F(TargetIconManagerTest, OneIconPerTargetShownAndHiddenButNeverMadeAgain) {
    LoadRig();
    // The registry measures the canvas on its first frame, and the icon limits checked below are
    // built from that size.
    StepFrames(1);
    SceneObject& point = scene().CreateObject("Point");
    point.transform().SetPosition(Vec3(0.f, 0.f, 10.f));
    registry_->AddIcon(&point, TypeObjectTarget::monster, {}, {});
    ASSERT_EQ(registry_->_icons.size(), 1u);
    TargetIcon* icon = registry_->FindIcon(&point);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->gameObject().parent(), layer_);
    EXPECT_EQ(icon->typeObjectTarget(), TypeObjectTarget::monster);
    // The limits lie 150 units to either side of the canvas centre: 540 - 150 = 390 and 540 + 150
    // = 690 across, and 960 - 150 = 810 and 960 + 150 = 1110 up.
    EXPECT_EQ(icon->limitX(), Int2(390, 690)) << "the canvas and lock zone measured by the registry";
    EXPECT_EQ(icon->limitY(), Int2(810, 1110));

    // Removing hides the icon and keeps its entry, so the next AddIcon for the same point finds it
    // and shows it again.
    registry_->RemoveIcon(&point);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    registry_->AddIcon(&point, TypeObjectTarget::girl, {}, {});
    EXPECT_TRUE(icon->gameObject().activeSelf());
    EXPECT_EQ(registry_->_icons.size(), 1u);
    EXPECT_EQ(icon->typeObjectTarget(), TypeObjectTarget::monster) << "keeps what it was made with";

    // A point without an icon and a null point are both accepted and change nothing; the error
    // count at the end covers them.
    SceneObject& stranger = scene().CreateObject("Stranger");
    registry_->RemoveIcon(&stranger);
    registry_->RemoveIcon(nullptr);
    // The icon is destroyed from outside while its entry stays in the registry. The entry still
    // marks the point as served, so AddIcon makes no second icon and FindIcon returns null.
    scene().Destroy(icon->gameObject());
    StepFrames(1);
    registry_->AddIcon(&point, TypeObjectTarget::monster, {}, {});
    EXPECT_EQ(registry_->_icons.size(), 1u);
    EXPECT_EQ(registry_->FindIcon(&point), nullptr) << "a destroyed icon is not made again";
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(TargetIconManagerTest, TheLockZoneCountsAsWideAsItsLargerExtentFromThePivot) {
    struct Case {
        Vec2 pivot;
        Vec2 size;
        float x, y;
    };
    // The second row has its pivot a quarter of the way along a width of 300, so the zone reaches
    // 75 to one side and 225 to the other, and 225 counts. In the third, 270 outweighs 30 across
    // and 180 outweighs 20 up.
    const Case cases[] = {
        {{0.5f, 0.5f}, {300.f, 300.f}, 150.f, 150.f},
        {{0.25f, 0.5f}, {300.f, 200.f}, 225.f, 100.f},
        {{0.9f, 0.1f}, {300.f, 200.f}, 270.f, 180.f},
    };
    std::string extra;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The zone's edges measured from its pivot. Pivot 0.25 and size 300 give -75 and 225,
        // which differ by the full size.
        const Vec2 lo = -c.pivot * c.size, hi = (Vec2(1.f) - c.pivot) * c.size;
        const std::string n = std::to_string(i);
        // The piece starts with a comma because it is appended to the rig's object list. Each row
        // adds a zone and a further registry that refers to it by id, while the frame and canvas
        // are those of the rig.
        extra += R"(, {"id": "Zone)" + n + R"(", "name": "Zone)" + n + R"(", "components": [{"type": "WidgetRect", "fields": {
            "pivot": [)" + std::to_string(c.pivot.x) + ", " + std::to_string(c.pivot.y) + R"(],
            "offsetMin": [)" + std::to_string(lo.x) + ", " + std::to_string(lo.y) + R"(],
            "offsetMax": [)" + std::to_string(hi.x) + ", " + std::to_string(hi.y) + R"(]}}]},
          {"id": "Extra)" + n + R"(", "name": "Extra)" + n + R"(", "components": [{"type": "TargetIconManager", "fields": {
            "rectTransformZoneLockPhoto": "Zone)" + n + R"(", "_zoneTakePhotoDone": "Frame", "_canvas": "Canvas"}}]})";
    }
    LoadRig(extra);
    // Each extra registry measured its zone at creation, then removed itself (the first stays).
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const SceneObject* o = scene().Find("Extra" + std::to_string(i));
        const TargetIconManager* r = o->GetComponent<TargetIconManager>();
        // The surplus registry is marked for destruction but still present until a frame has run,
        // which is why its measurements can be read here.
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->limitXLock(), cases[i].x, 1e-3f);
        EXPECT_NEAR(r->limitYLock(), cases[i].y, 1e-3f);
        EXPECT_TRUE(r->markedForDestroy());
    }
    // Checked before and after the frame that removes the extras: neither their creation nor their
    // removal may displace the first registry.
    EXPECT_EQ(TargetIconManager::Instance(), registry_);
    StepFrames(1);
    EXPECT_NE(scene().Find("Extra0"), nullptr) << "only the component goes";
    EXPECT_EQ(scene().Find("Extra0")->GetComponent<TargetIconManager>(), nullptr);
    EXPECT_EQ(TargetIconManager::Instance(), registry_);
}

TEST_F(TargetIconManagerTest, TheCanvasIsMeasuredOnTheFirstFrame) {
    LoadRig();
    // Loading the scene does not measure the canvas yet; the width stays 0 until the registry's
    // first frame.
    EXPECT_EQ(registry_->screenWidth(), 0.f);
    StepFrames(1);
    EXPECT_EQ(registry_->screenWidth(), kCanvasWidth);
    EXPECT_EQ(registry_->screenHeight(), kCanvasHeight);
    EXPECT_EQ(registry_->limitXLock(), kLockHalf);
}

TEST_F(TargetIconManagerTest, ANewPhotoEmptiesTheTallyAndRestsTheFrameSilently) {
    LoadRig();
    registry_->SetTargetObjectQuestData(&AddGiver(1, "bird:1"));
    registry_->EffectTargetConnectObject(true, TypeObjectTarget::bird);
    // Lets the pulse get under way, so the reset has a running tween to stop and a scale other
    // than 1 to put back.
    StepFrames(3);
    ASSERT_TRUE(FrameTweening());
    TakeCalls();
    // Unlike the settling after a lost lock, the reset puts the scale back to 1 at once, without a
    // frame being stepped, and raises no "ready" event.
    registry_->ResetIconTargetStartPhoto();
    EXPECT_EQ(Tally(), "");
    EXPECT_FALSE(FrameTweening());
    EXPECT_EQ(FrameScale(), Vec3(1.f));
    EXPECT_TRUE(TakeCalls().empty());
}

// --- With real targets and icons --------------------------------------------------------------

class TargetIconManagerFlowTest : public TargetIconManagerTest {
protected:
    /// At this depth the lock zone spans x = -1.8 .. 1.8, room for three unit boxes side by side.
    static constexpr float kDepth = 20.f;

    /// A target in the lock zone whose owner records its reactions as "<name>:...".
    TargetObject& AddFramed(const std::string& name, TypeObjectTarget kind, float x) {
        // The depth is fixed by kDepth, so a caller picks just x. At 1.2 a unit box reaches from
        // 0.7 to 1.7 and stays inside the zone's edge at 1.8.
        TargetObject& t = AddTarget(name, kind, Vec3(x, 0.f, kDepth));
        auto* owner = t.gameObject().AddComponent<test::OwnerProbe>();
        owner->label = name;
        // The kind -1 names none of the kinds and leaves the one given to AddTarget in place, as
        // the tallies in the tests below show; the call attaches the two owner callbacks.
        t.InitTargetObject(static_cast<TypeObjectTarget>(-1), owner->framedCallback(), owner->afterPhotoCallback());
        return t;
    }
};

TEST_F(TargetIconManagerFlowTest, LockingTheAskedTargetsReadiesTheShotAndThePhotoIsJudged) {
    LoadRig();
    registry_->SetTargetObjectQuestData(&AddGiver(5, "bird:1 monster:1"));
    AddFramed("Bird", TypeObjectTarget::bird, -1.2f);
    AddFramed("Monster", TypeObjectTarget::monster, 1.2f);
    StepFrames(3);
    EXPECT_EQ(Tally(), "bird:1 monster:1");
    const auto calls = TakeCalls();
    // For each target the registry is told before the owner. The bird alone does not meet a quest
    // for two kinds, so the first result is false, and the monster's lock turns it true.
    EXPECT_EQ(calls, Lines({"ready:false", "Bird:framed", "ready:true", "Monster:framed"}));
    EXPECT_TRUE(FrameTweening());

    // The shot: the icon layer goes, the photo event comes, then the verdict.
    layer_->SetActive(false);
    // Hiding the layer makes the icons tell their owners that they are no longer framed; those
    // calls are not part of the photo.
    TakeCalls();
    hub_->ActiveEventPhoto();
    // Each announced kind is followed at once by the reaction of its own target, so the two
    // alternate. The icons react although their layer is hidden.
    EXPECT_EQ(TakeCalls(), Lines({"afterPhoto:1", "Bird:afterPhoto", "afterPhoto:2", "Monster:afterPhoto"}));
    // The verdict still passes with the icons hidden, because hiding does not take their targets
    // out of the tally.
    registry_->CheckQuestTarget();
    EXPECT_EQ(TakeCalls(), Lines({"takePhoto:5"}));
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(TargetIconManagerFlowTest, ATargetIsCountedOnceWhenItsIconReportsItsLockAgain) {
    LoadRig();
    registry_->SetTargetObjectQuestData(&AddGiver(3, "bird:3"));
    AddFramed("Bird1", TypeObjectTarget::bird, -1.2f);
    AddFramed("Bird2", TypeObjectTarget::bird, 1.2f);
    StepFrames(3);
    ASSERT_EQ(Tally(), "bird:2");
    // Continue after a photo: the layer is shown again without a new photo's reset, and both icons
    // still in the zone report their lock once more.
    layer_->SetActive(false);
    // Showing the layer clears each icon's lock and lets it lock again, so the registry hears
    // "locked" twice for one target with no unlock in between.
    layer_->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(Tally(), "bird:2") << "two birds must not pass a quest for three";
    registry_->CheckQuestTarget();
    EXPECT_EQ(Count(LogLevel::Info, "photo faild"), 1);

    // An unlock then takes the bird away once, and a new photo starts from nothing.
    scene().Find("Bird1")->transform().SetPosition(Vec3(-5.f, 0.f, kDepth));  // in view, out of the zone
    StepFrames(1);
    EXPECT_EQ(Tally(), "bird:1");
    // The reset also forgets which targets were counted. Bird2, still in the zone, is therefore
    // counted afresh when the layer is shown again, while Bird1 is outside and adds nothing.
    registry_->ResetIconTargetStartPhoto();
    layer_->SetActive(false);
    layer_->SetActive(true);
    EXPECT_EQ(Tally(), "bird:1") << "the bird still in the zone counts again after the reset";

    // The third bird takes the free place in the middle, and Bird1 moves back in on the next line,
    // so the three birds are counted by three different targets.
    AddFramed("Bird3", TypeObjectTarget::bird, 0.f);
    scene().Find("Bird1")->transform().SetPosition(Vec3(-1.2f, 0.f, kDepth));
    StepFrames(3);
    EXPECT_EQ(Tally(), "bird:3");
    TakeCalls();
    registry_->CheckQuestTarget();
    EXPECT_EQ(TakeCalls(), Lines({"takePhoto:3"}));
}

// What the verdict card reads: per requirement, locked against asked, and whether a seen target
// stood in the photo's view behind something at the shot (not merely out of view).
TEST_F(TargetIconManagerFlowTest, EachVerdictReportsTheTallyAndWhatWasHiddenAtTheShot) {
    LoadRig();
    registry_->SetTargetObjectQuestData(&AddGiver(6, "monster:1 bird:2"));
    AddFramed("Monster", TypeObjectTarget::monster, -1.2f);
    AddFramed("Bird", TypeObjectTarget::bird, 1.2f);
    StepFrames(3);
    ASSERT_EQ(Tally(), "monster:1 bird:1");
    struct Case {
        const char* what;
        Vec3 monsterAt;
        bool wall;          // a wall between the camera and the monster
        int haveMonster;
        bool monsterHidden;
        bool satisfied;     // the first requirement met is enough (the registry's rule)
    };
    const Case kCases[] = {
        {"framed", Vec3(-1.2f, 0.f, kDepth), false, 1, false, true},
        {"behind a wall", Vec3(-1.2f, 0.f, kDepth), true, 0, true, false},
        {"out of view", Vec3(-60.f, 0.f, kDepth), false, 0, false, false},
    };
    int32_t serial = registry_->lastShot().serial;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new raise: empty tally, then every icon still in sight reports its lock again.
        registry_->ResetIconTargetStartPhoto();
        SceneObject* wall = c.wall ? &AddWall("Wall", Vec3(-1.2f, 0.f, kDepth / 2), Vec3(3.f, 3.f, 0.5f)) : nullptr;
        scene().Find("Monster")->transform().SetPosition(c.monsterAt);
        StepFrames(2);
        layer_->SetActive(false);
        layer_->SetActive(true);
        StepFrames(2);
        layer_->SetActive(false);  // the shot
        hub_->ActiveEventPhoto();
        registry_->CheckQuestTarget();
        const ShotReport& r = registry_->lastShot();
        EXPECT_EQ(r.serial, ++serial);
        EXPECT_EQ(r.idQuest, 6);
        EXPECT_EQ(r.satisfied, c.satisfied);
        ASSERT_EQ(r.lines.size(), 2u);
        EXPECT_EQ(r.lines[0].kind, TypeObjectTarget::monster);
        EXPECT_EQ(r.lines[0].have, c.haveMonster);
        EXPECT_EQ(r.lines[0].need, 1);
        EXPECT_EQ(r.lines[0].hidden, c.monsterHidden);
        EXPECT_EQ(r.lines[1].kind, TypeObjectTarget::bird);
        EXPECT_EQ(r.lines[1].have, 1);
        EXPECT_EQ(r.lines[1].need, 2);
        EXPECT_FALSE(r.lines[1].hidden);
        layer_->SetActive(true);
        if (wall) scene().Destroy(*wall);
        StepFrames(1);
    }
    // No quest open still gets a verdict, with nothing asked.
    registry_->SetTargetObjectQuestData(nullptr);
    registry_->CheckQuestTarget();
    EXPECT_EQ(registry_->lastShot().idQuest, -1);
    EXPECT_FALSE(registry_->lastShot().satisfied);
    EXPECT_TRUE(registry_->lastShot().lines.empty());
}

}  // namespace
}  // namespace sq
