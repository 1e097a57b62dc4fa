// Target icons: the lock rectangle, mapping through the photo camera, lock transitions and who
// hears of them, the reveal, the after-photo reaction, and the camera-plane and behind-camera cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Screen.h"
#include "platform/render/Texture2D.h"
#include "targeting/TargetingScene.h"

namespace sq {
namespace {

using test::Calls;
using test::Lines;
using test::TakeCalls;

// Each call makes a new sprite with a texture of its own, so the normal and the locked picture can
// be told apart by pointer.
std::shared_ptr<Sprite> MakeSprite() {
    return Sprite::Create(std::make_shared<Texture2D>(2, 2, PixelFormat::RGBA8), Rect(0.f, 0.f, 2.f, 2.f));
}

// The kind as its number, to match the numbers in the recorded lines: bird is 1 and monster is 2.
std::string Kind(TypeObjectTarget k) { return std::to_string(static_cast<int>(k)); }

class TargetIconTest : public test::TargetingFixture {
protected:
    // The icons here get their own canvas numbers: 720 x 960 with a 200 x 150 half-size lock zone.
    static constexpr float kWidth = 720.f;
    static constexpr float kHeight = 960.f;

    // LoadRig comes first, since the icon template, the layer and the camera used by MakeIcon
    // belong to the rig. The target starts 10 units straight ahead, at the canvas centre and so
    // inside the lock zone.
    void SetUp() override {
        LoadRig();
        normal_ = MakeSprite();
        locked_ = MakeSprite();
        owner_ = scene().CreateObject("Owner").AddComponent<test::OwnerProbe>();
        target_ = &scene().CreateObject("Target");
        target_->transform().SetPosition(Vec3(0.f, 0.f, 10.f));
    }

    /// An icon cloned from the template into the (shown) layer and set up as the registry would,
    /// its tally reports written as "tally:<locked>:<kind>".
    TargetIcon& MakeIcon(TypeObjectTarget kind = TypeObjectTarget::bird, float lockX = 200.f, float lockY = 150.f,
                         Camera* cam = nullptr, bool withOwner = true) {
        // Cloned under the layer, so switching the layer off and on hides and shows the icon as it
        // would in play.
        SceneObject& o = scene().Clone(*scene().templates().front(), layer_);
        TargetIcon* icon = o.GetComponent<TargetIcon>();
        icon->SetSprites(normal_, locked_);
        auto tally = Callback<bool, TypeObjectTarget>::Lambda(owner_, [](bool locked, TypeObjectTarget k) {
            Calls().push_back(std::string("tally:") + (locked ? "true:" : "false:") + Kind(k));
        });
        // A null camera here stands for the rig's own, so a test that wants an icon without a
        // camera calls SettingTarget itself.
        icon->SettingTarget(kind, kWidth, kHeight, target_, lockX, lockY, cam ? cam : camera_, tally,
                            withOwner ? owner_->framedCallback() : Callback<bool>(),
                            withOwner ? owner_->afterPhotoCallback() : Callback<>());
        return *icon;
    }
    static Vec2 Position(const TargetIcon& icon) { return icon.GetComponent<WidgetRect>()->anchoredPosition(); }
    static Image& ImageOf(const TargetIcon& icon) { return *icon.GetComponent<Image>(); }

    std::shared_ptr<Sprite> normal_, locked_;
    test::OwnerProbe* owner_ = nullptr;
    SceneObject* target_ = nullptr;
};

TEST_F(TargetIconTest, TheLockRectangleRoundsOutwardsAroundTheCanvasCentre) {
    struct Case {
        float w, h, lockX, lockY;
        Int2 x, y;
    };
    // The low edge is rounded down and the high edge up. A width of 720 with a half-size of 200.5
    // gives 159.5 and 560.5, hence 159 and 561; 100.4 with 0.3 gives 49.9 and 50.5, hence 49 and
    // 51. A zone larger than the canvas is not clamped: 50 - 60 stays -10.
    const Case cases[] = {
        {720.f, 960.f, 200.5f, 150.f, {159, 561}, {330, 630}},
        {1080.f, 1920.f, 150.f, 150.f, {390, 690}, {810, 1110}},
        {100.4f, 100.6f, 0.3f, 0.2f, {49, 51}, {50, 51}},
        {100.f, 100.f, 60.f, 0.f, {-10, 110}, {50, 50}},
    };
    TargetIcon& icon = MakeIcon();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.x));
        // The same icon is set up again for each row, and the limits are read without a frame in
        // between, so they are worked out inside this call.
        icon.SettingTarget(TypeObjectTarget::bird, c.w, c.h, target_, c.lockX, c.lockY, camera_, {}, {}, {});
        EXPECT_EQ(icon.limitX(), c.x);
        EXPECT_EQ(icon.limitY(), c.y);
    }
}

TEST_F(TargetIconTest, LockBoundsAreInclusive) {
    // An orthographic camera on a square screen maps x, y to 400 + 100 x canvas units exactly.
    SetScreenSize(960, 960);
    camera_->orthographic = true;
    camera_->orthographicSize = 4.f;
    SceneObject& o = scene().Clone(*scene().templates().front(), layer_);
    TargetIcon& icon = *o.GetComponent<TargetIcon>();
    icon.SettingTarget(TypeObjectTarget::bird, 800.f, 800.f, target_, 200.f, 200.f, camera_, {}, {}, {});
    ASSERT_EQ(icon.limitX(), Int2(200, 600));
    struct Case {
        Vec2 at;
        bool locked;
    };
    const Case cases[] = {
        {{2.f, 0.f}, true},     {{-2.f, 0.f}, true},    {{0.f, 2.f}, true},      {{0.f, -2.f}, true},
        {{2.f, 2.f}, true},     {{2.01f, 0.f}, false},  {{-2.01f, 0.f}, false},  {{0.f, 2.01f}, false},
        {{0.f, -2.01f}, false}, {{0.f, 0.f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.at));
        target_->transform().SetPosition(Vec3(c.at, 10.f));
        StepFrames(1);
        EXPECT_EQ(icon.isLock(), c.locked);
    }
    target_->transform().SetPosition(Vec3(2.f, -2.f, 10.f));
    StepFrames(1);
    EXPECT_EQ(Position(icon), Vec2(600.f, 200.f)) << "placed by its anchored position";
}

TEST_F(TargetIconTest, ALockIsReportedOnceTallyFirstAndLeavingReportsTheEnd) {
    TargetIcon& icon = MakeIcon(TypeObjectTarget::monster);
    StepFrames(1);
    EXPECT_TRUE(icon.isLock());
    // The tally hears of the lock before the owner does, so an owner reacting to being framed
    // finds the count already updated.
    EXPECT_EQ(TakeCalls(), Lines({"tally:true:2", "owner:framed"}));
    EXPECT_EQ(ImageOf(icon).sprite, locked_);
    // A lock is reported on the change alone; thirty more frames in the zone would expose an icon
    // that reports it again each frame.
    StepFrames(30);
    EXPECT_TRUE(TakeCalls().empty()) << "staying in the zone reports nothing more";

    target_->transform().SetPosition(Vec3(3.f, 0.f, 10.f));
    StepFrames(1);
    EXPECT_FALSE(icon.isLock());
    EXPECT_EQ(TakeCalls(), Lines({"tally:false:2", "owner:unframed"}));
    EXPECT_EQ(ImageOf(icon).sprite, normal_);
}

TEST_F(TargetIconTest, HiddenWhileLockedAndShownAgainItReportsASecondLock) {
    TargetIcon& icon = MakeIcon();
    StepFrames(1);
    TakeCalls();
    // Hiding keeps the lock flag and sends no unlock to the tally. The registry's count thus
    // survives a hidden layer, and it has to cope with the second lock report that follows when
    // the layer is shown.
    layer_->SetActive(false);
    EXPECT_EQ(TakeCalls(), Lines({"owner:unframed"})) << "hiding tells the owner only";
    EXPECT_TRUE(icon.isLock());
    layer_->SetActive(true);
    EXPECT_EQ(TakeCalls(), Lines({"tally:true:1", "owner:framed"}))
        << "showing clears the lock silently, and the target in the zone locks again at once";
}

TEST_F(TargetIconTest, AFreshlyShownIconIsPlacedAtOnceAndDrawnFromTheNextFrame) {
    TargetIcon& icon = MakeIcon();
    StepFrames(2);
    // Moved without stepping a frame, so the icon still has its old place. The position checked
    // below can come from the showing step alone.
    target_->transform().SetPosition(Vec3(1.f, 0.f, 10.f));
    layer_->SetActive(false);
    layer_->SetActive(true);
    EXPECT_FALSE(ImageOf(icon).enabled()) << "not drawn before the end of the frame";
    // The wanted place comes from the icon's own projection, so this checks when the icon is
    // placed, not how the mapping works.
    const Vec3 want = icon.CustomWorldToScreenPoint(target_->transform().position());
    EXPECT_NEAR(Position(icon).x, want.x, 1e-3f) << "placed inside the showing step";
    StepFrames(1);
    EXPECT_TRUE(ImageOf(icon).enabled());
    EXPECT_EQ(ImageOf(icon).sprite, locked_);
}

TEST_F(TargetIconTest, TheAfterPhotoReactionRunsOnceForItsOwnKindEvenWhenHidden) {
    TargetIcon& icon = MakeIcon(TypeObjectTarget::bird);
    StepFrames(1);  // first frame: subscribed
    TakeCalls();
    hub_->ActiveEventActiveActionAfterPhoto(TypeObjectTarget::monster);
    EXPECT_TRUE(icon.hasActionAfterPhoto()) << "another kind leaves it";
    // The subscription has to outlast the hiding, because the icon layer is already off when a
    // photo is taken.
    layer_->SetActive(false);
    // Drops the owner's "unframed" from the hiding, so the comparison below starts with the first
    // after-photo event.
    TakeCalls();
    hub_->ActiveEventActiveActionAfterPhoto(TypeObjectTarget::bird);
    hub_->ActiveEventActiveActionAfterPhoto(TypeObjectTarget::bird);
    // The hub probe hears both events; the owner only the first.
    EXPECT_EQ(TakeCalls(), Lines({"afterPhoto:1", "owner:afterPhoto", "afterPhoto:1"}));
    EXPECT_FALSE(icon.hasActionAfterPhoto());
}

TEST_F(TargetIconTest, WithoutAPhotoCameraIconsSitInTheBottomLeftCorner) {
    struct Case {
        float lockX;
        bool locked;  // only a lock rectangle reaching the corner locks
    };
    // Half the width, 360, stretches the limits to 0..720, and the corner at 0 locks because the
    // bounds are inclusive. With 200 they are 160..560 and leave it out. The vertical limits reach
    // 0 in both rows, so x alone decides.
    for (const Case c : {Case{kWidth * 0.5f, true}, Case{200.f, false}}) {
        SCOPED_TRACE(c.lockX);
        SceneObject& o = scene().Clone(*scene().templates().front(), layer_);
        TargetIcon& icon = *o.GetComponent<TargetIcon>();
        icon.SettingTarget(TypeObjectTarget::bird, kWidth, kHeight, target_, c.lockX, kHeight * 0.5f, nullptr, {}, {},
                           {});
        // Without a camera the result is zero whatever the world point, which is why a point off
        // the origin is tried.
        EXPECT_EQ(icon.CustomWorldToScreenPoint(Vec3(1.f, 2.f, 3.f)), Vec3(0.f));
        StepFrames(1);
        EXPECT_EQ(Position(icon), Vec2(0.f));
        EXPECT_EQ(icon.isLock(), c.locked);
    }
}

TEST_F(TargetIconTest, OnTheCameraPlaneItKeepsItsPlaceAndBehindTheCameraItNeverLocks) {
    TargetIcon& icon = MakeIcon();
    // Slightly off the axis, so the remembered place differs from the canvas centre and keeping it
    // can be told from being reset to it.
    target_->transform().SetPosition(Vec3(0.5f, 0.f, 10.f));
    StepFrames(1);
    ASSERT_TRUE(icon.isLock());
    const Vec2 before = Position(icon);
    TakeCalls();

    // On the plane through the camera the projection divides by zero.
    target_->transform().SetPosition(Vec3(1.f, 0.f, 0.f));
    StepFrames(1);
    EXPECT_EQ(Position(icon), before) << "keeps its last place";
    EXPECT_FALSE(icon.isLock());
    EXPECT_EQ(TakeCalls(), Lines({"tally:false:1", "owner:unframed"}));

    // Straight behind, the point is mirrored onto the canvas centre, inside the lock zone.
    target_->transform().SetPosition(Vec3(0.f, 0.f, -10.f));
    StepFrames(1);
    // By its position alone the icon would lock here, so the missing lock shows that the depth is
    // tested as well.
    EXPECT_NEAR(Position(icon).x, kWidth * 0.5f, 1e-3f);
    EXPECT_NEAR(Position(icon).y, kHeight * 0.5f, 1e-3f);
    EXPECT_FALSE(icon.isLock());
    // The lock already ended on the camera plane, and a target that stays unlocked sends no second
    // unlock report.
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(std::isfinite(Position(icon).x) && std::isfinite(Position(icon).y));

    // Kept, but not drawn while it points at nothing in view; drawn again once in front.
    const Image& picture = *icon.GetComponent<Image>();
    EXPECT_FALSE(picture.isShown()) << "a target behind the camera shows no icon";
    // The object stays active and just the picture is held back, so the icon goes on following its
    // target and can show itself again.
    EXPECT_TRUE(icon.gameObject().activeSelf());
    target_->transform().SetPosition(Vec3(3.f, 0.f, 10.f));
    StepFrames(1);
    EXPECT_TRUE(picture.isShown());
}

TEST_F(TargetIconTest, AMissingTargetFreezesTheIcon) {
    TargetIcon& icon = MakeIcon();
    StepFrames(1);
    const Vec2 before = Position(icon);
    scene().Destroy(*target_);
    // With its target gone the icon skips its update altogether: it keeps both place and lock
    // through the following frames and logs no error.
    StepFrames(3);
    EXPECT_EQ(Position(icon), before);
    EXPECT_TRUE(icon.isLock());
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace sq
