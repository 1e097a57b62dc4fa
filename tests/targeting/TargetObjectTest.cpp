// Target objects: the visibility test through the main camera, icons shown and hidden through the
// registry, switching on and off by kind, and the owner's set-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Screen.h"
#include "targeting/TargetingScene.h"

namespace sq {
namespace {

using test::TakeCalls;

// Exercises targets either by calling IsVisibleToCamera() directly or by stepping frames and
// reading the recorded result and the icon found through the registry. Tests that use hub_,
// camera_ or registry_ call LoadRig() first, because it fills those pointers. Frames have to pass
// before most state is read: a target subscribes to the hub, picks the object it tracks and gets
// its icon while frames run, not when it is added.
class TargetObjectTest : public test::TargetingFixture {};

TEST_F(TargetObjectTest, ViewportBordersPassWhileDepthZeroAndBehindFail) {
    // An orthographic camera on a square screen maps x = +-4 exactly onto the viewport's edges.
    SetScreenSize(960, 960);
    LoadRig();
    camera_->orthographic = true;
    camera_->orthographicSize = 4.f;
    TargetObject& t = AddTarget("Target", TypeObjectTarget::bird, Vec3(0.f, 0.f, 10.f));
    struct Case {
        Vec3 at;
        bool visible;
    };
    const Case cases[] = {
        {{0.f, 0.f, 10.f}, true},      {{-4.f, 0.f, 10.f}, true},   {{4.f, 0.f, 10.f}, true},
        {{0.f, -4.f, 10.f}, true},     {{0.f, 4.f, 10.f}, true},    {{-4.01f, 0.f, 10.f}, false},
        {{0.f, 4.01f, 10.f}, false},   {{0.f, 0.f, 0.f}, false},    {{0.f, 0.f, -10.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.at));
        t.transform().SetPosition(c.at);
        EXPECT_EQ(t.IsVisibleToCamera(c.at), c.visible);
    }
}

TEST_F(TargetObjectTest, WhatTheRayMeetsFirstDecides) {
    constexpr int kHiddenLayer = 9;   // outside the mask below
    constexpr int kObstacleLayer = 3;
    // Every layer bit is set except bit 9, so the ray passes through whatever lies on
    // kHiddenLayer.
    const int32_t mask = ~(1 << kHiddenLayer);
    struct Case {
        const char* what;
        Vec3 at;
        int targetLayer;
        int wallLayer;  // -1: no wall
        bool colliderOnChild;
        bool visible;
    };
    // A target counts as visible only when the first thing the ray hits is its own collider.
    // Hitting nothing is a failure too, which is why a target on the masked-out layer is not
    // visible although nothing stands in front of it.
    const Case cases[] = {
        {"clear view", {0, 0, 10}, 0, -1, false, true},
        {"wall in front, on a masked layer", {0, 0, 10}, 0, kObstacleLayer, false, false},
        {"wall in front, outside the mask", {0, 0, 10}, 0, kHiddenLayer, false, true},
        {"the target's collider outside the mask", {0, 0, 10}, kHiddenLayer, -1, false, false},
        {"the collider sits on a child", {0, 0, 10}, 0, -1, true, false},
        {"450 units away", {0, 0, 450}, 0, -1, false, true},
        {"600 units away: the ray ends at 500", {0, 0, 600}, 0, -1, false, false},
    };
    LoadRig();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case far to the side of the others, looked at by the same camera turned towards it.
        const Vec3 base(1000.f * static_cast<float>(++n), 0.f, 0.f);
        camera_->transform().SetPosition(base);
        TargetObject& t = AddTarget(std::string("T") + c.what, TypeObjectTarget::bird, base + c.at, c.targetLayer);
        t.obstructionLayer = mask;
        // Moves the collider from the target to a child object. The ray then has only the child's
        // collider to meet, and that does not count as the target.
        if (c.colliderOnChild) {
            scene().Destroy(*t.gameObject().GetComponent<BoxCollider>());
            scene().CreateObject("Part", &t.gameObject()).AddComponent<BoxCollider>();
            StepFrames(1);
        }
        // Halfway to the target, so at z = 5 for a target at z = 10. Walls are not destroyed with
        // their case; the 1000-unit spacing keeps them out of later rays, which end at 500.
        if (c.wallLayer >= 0) AddWall(std::string("W") + c.what, base + c.at * 0.5f, Vec3(4.f, 4.f, 0.2f), c.wallLayer);
        EXPECT_EQ(t.IsVisibleToCamera(base + c.at), c.visible);
        scene().Destroy(t.gameObject());
        StepFrames(1);
    }
}

TEST_F(TargetObjectTest, AWallHidesTheIconAndTheSameIconReturnsWhenItMoves) {
    LoadRig();
    TargetObject& t = AddTarget("Bird", TypeObjectTarget::bird, Vec3(0.f, 0.f, 10.f));
    StepFrames(2);
    ASSERT_TRUE(t.isVisible());
    ASSERT_TRUE(IconShown(t));
    TargetIcon* first = IconOf(t);

    // The target stays at the centre of the view, so only the ray test can change the result here.
    SceneObject& wall = AddWall("Wall", Vec3(0.f, 0.f, 5.f), Vec3(4.f, 4.f, 0.2f));
    StepFrames(1);
    EXPECT_FALSE(t.isVisible());
    EXPECT_FALSE(IconShown(t)) << "hidden behind the wall though inside the view";

    wall.transform().SetPosition(Vec3(20.f, 0.f, 5.f));
    StepFrames(1);
    EXPECT_TRUE(t.isVisible());
    EXPECT_TRUE(IconShown(t));
    // The pointer saved before the wall appeared must still match, and the registry must still
    // hold one entry: hiding deactivates the icon's object and keeps it for reuse.
    EXPECT_EQ(IconOf(t), first) << "shown again, not made again";
    EXPECT_EQ(registry_->_icons.size(), 1u);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(TargetObjectTest, ChangesAreReportedOnceOnTheFrameTheyHappen) {
    LoadRig();
    TargetObject& t = AddTarget("Bird", TypeObjectTarget::bird, Vec3(0.f, 0.f, 10.f));
    // Five visible frames in a row must leave a single icon, so staying in view does not add
    // another.
    StepFrames(5);
    EXPECT_EQ(registry_->_icons.size(), 1u);
    // Out of view: hidden on that frame; back: shown on that frame.
    t.transform().SetPosition(Vec3(0.f, 0.f, -10.f));
    StepFrames(1);
    EXPECT_FALSE(IconShown(t));
    t.transform().SetPosition(Vec3(0.f, 0.f, 10.f));
    StepFrames(1);
    EXPECT_TRUE(IconShown(t));
}

TEST_F(TargetObjectTest, TargetsStoppingAndStartingInAnyOrderKeepTestingTheirOwnPoints) {
    // The frame's testers are listed for memory hints and leave the list by swapping the last
    // one into their place: whatever order targets stop (destroyed, disabled, their object
    // switched off) and start again in, every target still testing answers for itself, and
    // nothing gone is touched (the sanitizer build would see that).
    LoadRig();
    constexpr int kTargets = 8;
    const auto home = [](int i) { return Vec3(-4.9f + 1.4f * static_cast<float>(i), 0.f, 20.f); };
    std::vector<TargetObject*> targets;
    for (int i = 0; i < kTargets; ++i) {
        targets.push_back(&AddTarget("Bird" + std::to_string(i), TypeObjectTarget::bird, home(i)));
    }
    StepFrames(2);
    for (TargetObject* t : targets) ASSERT_TRUE(t->isVisible()) << t->gameObject().name();

    enum class Step { Destroy, Disable, Enable, Deactivate, Activate };
    const struct {
        Step step;
        int target;
    } steps[] = {{Step::Destroy, 0}, {Step::Disable, 4}, {Step::Deactivate, 7}, {Step::Destroy, 3},
                 {Step::Enable, 4},  {Step::Activate, 7}, {Step::Destroy, 7},   {Step::Deactivate, 1},
                 {Step::Destroy, 5}, {Step::Activate, 1}};
    std::vector<bool> gone(kTargets, false);
    for (const auto& s : steps) {
        TargetObject& t = *targets[static_cast<size_t>(s.target)];
        switch (s.step) {
            case Step::Destroy:
                scene().Destroy(t.gameObject());
                gone[static_cast<size_t>(s.target)] = true;
                break;
            case Step::Disable: t.SetEnabled(false); break;
            case Step::Enable: t.SetEnabled(true); break;
            case Step::Deactivate: t.gameObject().SetActive(false); break;
            case Step::Activate: t.gameObject().SetActive(true); break;
        }
        StepFrames(1);
        for (int i = 0; i < kTargets; ++i) {
            TargetObject& other = *targets[static_cast<size_t>(i)];
            if (gone[static_cast<size_t>(i)] || !other.isStartCheck()) continue;
            other.transform().SetPosition(Vec3(0.f, 0.f, -10.f));
            StepFrames(1);
            EXPECT_FALSE(other.isVisible()) << other.gameObject().name() << " behind the camera";
            other.transform().SetPosition(home(i));
            StepFrames(1);
            EXPECT_TRUE(other.isVisible()) << other.gameObject().name() << " back in view";
        }
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(TargetObjectTest, TheActiveIconEventLeavesOnlyTheAskedKindsEnabled) {
    LoadRig();
    TargetObject& bird1 = AddTarget("Bird1", TypeObjectTarget::bird, Vec3(-2.f, 0.f, 10.f));
    TargetObject& bird2 = AddTarget("Bird2", TypeObjectTarget::bird, Vec3(2.f, 0.f, 10.f));
    TargetObject& monster = AddTarget("Monster", TypeObjectTarget::monster, Vec3(0.f, 2.f, 10.f));
    TargetObject& odd = AddTarget("Odd", TypeObjectTarget::empty, Vec3(0.f, -2.f, 10.f));
    StepFrames(1);  // first frames: subscribed
    EXPECT_EQ(hub_->OnEventActiveIcon.Count(), 4u);

    // Each handler disables its target first and then enables it again if the kind matches. Asking
    // for the empty kind therefore turns off the birds and the monster but leaves the odd one on.
    hub_->ActiveEventActiveIcon(TypeObjectTarget::empty);
    EXPECT_FALSE(bird1.enabled());
    EXPECT_FALSE(bird2.enabled());
    EXPECT_FALSE(monster.enabled());
    EXPECT_TRUE(odd.enabled()) << "its own kind follows the switch-off in the same call";

    // The birds are disabled when this event arrives, so it reaches them only because disabling a
    // target does not unsubscribe it.
    hub_->ActiveEventActiveIcon(TypeObjectTarget::bird);
    EXPECT_TRUE(bird1.enabled());
    EXPECT_TRUE(bird2.enabled());
    EXPECT_FALSE(monster.enabled());

    // The monster is still disabled at this point, so its subscription has to go on destruction
    // whatever its enabled state.
    scene().Destroy(monster.gameObject());
    StepFrames(1);
    EXPECT_EQ(hub_->OnEventActiveIcon.Count(), 3u) << "unsubscribed when destroyed";
}

TEST_F(TargetObjectTest, SetUpTakesOnlyAKindNotNegativeButAlwaysBothCallbacks) {
    LoadRig();
    test::OwnerProbe* owner = scene().CreateObject("Owner").AddComponent<test::OwnerProbe>();
    struct Case {
        int kind;
        TypeObjectTarget expected;
        bool withCallbacks;
    };
    const Case cases[] = {
        {-1, TypeObjectTarget::bird, true},
        {static_cast<int>(TypeObjectTarget::monster), TypeObjectTarget::monster, true},
        {-5, TypeObjectTarget::bird, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TargetObject& t = AddTarget("T", TypeObjectTarget::bird, Vec3(0.f, 0.f, 10.f));
        // Fills both callbacks so that the empty ones passed below can be seen to overwrite them;
        // on a fresh target, empty callbacks would prove nothing.
        t.InitTargetObject(TypeObjectTarget::girl, owner->framedCallback(), owner->afterPhotoCallback());
        ASSERT_TRUE(t.targetCamera());
        // Undoes the girl kind set by the first call. A negative kind must leave this bird value
        // alone, so -1 and -5 both expect bird.
        test::SetField(t, "_typeOfThisObject", static_cast<int>(TypeObjectTarget::bird));
        t.InitTargetObject(static_cast<TypeObjectTarget>(c.kind),
                           c.withCallbacks ? owner->framedCallback() : Callback<bool>(),
                           c.withCallbacks ? owner->afterPhotoCallback() : Callback<>());
        EXPECT_EQ(t.typeOfThisObject(), c.expected);
        EXPECT_EQ(static_cast<bool>(t.targetCamera()), c.withCallbacks);
        EXPECT_EQ(static_cast<bool>(t.actionAfterPhoto()), c.withCallbacks);
        scene().Destroy(t.gameObject());
        StepFrames(1);
    }
}

TEST_F(TargetObjectTest, DisablingKeepsTheIconShownAndTheLastResult) {
    LoadRig();
    TargetObject& t = AddTarget("Bird", TypeObjectTarget::bird, Vec3(0.f, 0.f, 10.f));
    StepFrames(2);
    ASSERT_TRUE(IconShown(t));
    t.SetEnabled(false);
    EXPECT_FALSE(t.isStartCheck());
    // Behind the camera the test would fail at once, so a result that is still true three frames
    // later shows that no test ran. Enabling the target again lets the next frame catch up and
    // hide the icon.
    t.transform().SetPosition(Vec3(0.f, 0.f, -10.f));
    StepFrames(3);
    EXPECT_TRUE(t.isVisible());
    EXPECT_TRUE(IconShown(t)) << "nothing hides it while the test is off";
    t.SetEnabled(true);
    EXPECT_TRUE(t.isStartCheck());
    StepFrames(1);
    EXPECT_FALSE(IconShown(t));
}

TEST_F(TargetObjectTest, WithoutARegistryTheResultIsStillRecorded) {
    LoadRig();
    // Only the registry component goes, and before the target exists, so the target never sees
    // one. The check below reads isVisible() alone because IconShown() works through registry_.
    scene().Destroy(*registry_);
    StepFrames(1);
    ASSERT_EQ(TargetIconManager::Instance(), nullptr);
    TargetObject& t = AddTarget("Bird", TypeObjectTarget::bird, Vec3(0.f, 0.f, 10.f));
    StepFrames(2);
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(TargetObjectTest, TracksItsOwnObjectUnlessAPointIsSetAndTakesTheMainCamera) {
    LoadRig();
    TargetObject& t = AddTarget("Bird", TypeObjectTarget::bird, Vec3(0.f, 0.f, 10.f));
    EXPECT_EQ(t.mainCamera(), camera_);
    // The camera is already known when the target is added, but the tracked object stays null
    // until the first frame, when the target falls back to its own object.
    EXPECT_EQ(t.posTarget(), nullptr);
    StepFrames(1);
    EXPECT_EQ(t.posTarget(), &t.gameObject());
    EXPECT_EQ(test::GetField(t, "_posTarget"), Json(t.gameObject().Path()));
}

TEST_F(TargetObjectTest, ASetPointIsWhatTheFrameTestsAndItsLossStopsTheTest) {
    // The point is a child inside the target's wide box: the ray to it meets the target's own
    // collider. Only the point leaves the view; the target's own origin stays in it.
    LoadRig(R"(, {"id": "Bird", "name": "Bird", "position": [0, 0, 10], "components": [
        {"type": "BoxCollider", "fields": {"size": [4, 4, 1]}},
        {"type": "TargetObject", "fields": {"_typeOfThisObject": 1, "_posTarget": "Point"}}],
        "children": [{"id": "Point", "name": "Point", "position": [0, 0, 0]}]})");
    SceneObject& point = *scene().Find("Point");
    const TargetObject& t = *scene().Find("Bird")->GetComponent<TargetObject>();
    StepFrames(2);
    ASSERT_EQ(t.posTarget(), &point);
    ASSERT_TRUE(t.isVisible());
    EXPECT_TRUE(IconShown(t));

    point.transform().SetLocalPosition(Vec3(0.f, 0.f, -20.f));  // behind the camera
    StepFrames(1);
    EXPECT_FALSE(t.isVisible());
    EXPECT_FALSE(IconShown(t));

    point.transform().SetLocalPosition(Vec3(0.f, 0.f, 0.f));
    StepFrames(1);
    EXPECT_TRUE(t.isVisible());

    scene().Destroy(point);
    StepFrames(2);
    EXPECT_EQ(t.posTarget(), nullptr);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(TargetObjectTest, AMainCameraListedAfterTheTargetIsTakenOnTheFirstFrame) {
    // Built by hand instead of with LoadRig(), whose camera would exist before any target is
    // added. This scene also has no hub and no registry, and the target must run without logging
    // errors.
    test::LoadSceneText(scene(), R"({"objects": [
        {"id": "Bird", "name": "Bird", "position": [0, 0, 10], "components": [
            {"type": "BoxCollider"}, {"type": "TargetObject", "fields": {"_typeOfThisObject": 1}}]},
        {"id": "Eye", "name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]}
    ]})");
    const TargetObject& t = *scene().Find("Bird")->GetComponent<TargetObject>();
    EXPECT_EQ(t.mainCamera(), nullptr) << "not shown yet when the target was created";
    StepFrames(2);
    EXPECT_EQ(t.mainCamera(), scene().Find("Eye")->GetComponent<Camera>());
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace sq
