/*
 * Feeds the touch controller made-up pointer events and checks what reaches the character.
 * Horizontal travel turns it during the event itself, while vertical travel is held in
 * verticalAxis and becomes steps in the frames that follow. The tests settle the rig first, since
 * its first frame subscribes the controller's handlers. Turning is measured from the previous
 * event and the axis from the touch-down point, so the two references part during one gesture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "player/PlayerRig.h"

namespace sq {
namespace {

class PlayerControllerTest : public test::PlayerRig {
protected:
    // Forward along the walking camera's heading (+Z with the rig's camera) per frame.
    float ForwardPerFrame() {
        // World Z alone is compared, so this measures walking only while the camera looks along
        // +Z; a backward step comes out negative.
        const float z = position().z;
        StepFrames(1);
        return position().z - z;
    }
    float FullStep() const { return kMoveSpeed * static_cast<float>(step()); }
};

enum class Kind { Down, Drag, Up };
struct Pointer {
    Kind kind;
    float x, y;
    int id = 0;
};
struct DragCase {
    const char* name;
    std::vector<Pointer> events;
    // Signed pixels, right being positive. The expected yaw is this times 0.1875, so 30 px means
    // 5.625 degrees.
    float turnPixels;    // horizontal travel that turned the character in total
    float verticalAxis;  // afterwards
};

TEST_F(PlayerControllerTest, DragSequencesTurnByTravelSincePreviousEventAndHoldTheVerticalAxis) {
    // In the last row the turn is 50 px, then 10 from the new reference at 400, then 160 - 410 =
    // -250 when the first finger moves again. The axis ends at -200, measured from the second
    // touch-down.
    const DragCase cases[] = {
        {"down and lift without dragging", {{Kind::Down, 100, 100}, {Kind::Up, 100, 100}}, 0, 0},
        {"30 px right in one event", {{Kind::Down, 100, 100}, {Kind::Drag, 130, 100}}, 30, 0},
        {"a second event at the same place sends zeros",
         {{Kind::Down, 100, 100}, {Kind::Drag, 130, 100}, {Kind::Drag, 130, 100}}, 30, 0},
        {"there and part way back",
         {{Kind::Down, 100, 100}, {Kind::Drag, 130, 150}, {Kind::Drag, 110, 120}}, 10, 20},
        {"lifting clears the axis only",
         {{Kind::Down, 100, 100}, {Kind::Drag, 90, 400}, {Kind::Up, 90, 400}}, -10, 0},
        {"a second finger's down restarts both references (fingers are not told apart)",
         {{Kind::Down, 100, 100}, {Kind::Drag, 150, 100}, {Kind::Down, 400, 300, 1},
          {Kind::Drag, 410, 350, 1}, {Kind::Drag, 160, 100}},
         50 + 10 - 250, 100 - 300},
    };
    LoadAndSettle();
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Turning adds to the rotation, so it has to go back to zero between rows. The axis needs
        // no reset: a row's own Drag or Up rewrites it.
        player().transform().SetRotation(kQuatIdentity);
        for (const Pointer& p : c.events) {
            if (p.kind == Kind::Down) Down(p.x, p.y, p.id);
            if (p.kind == Kind::Drag) Drag(p.x, p.y, p.id);
            if (p.kind == Kind::Up) Up(p.x, p.y, p.id);
        }
        EXPECT_TRUE(AngleNear(yaw(), c.turnPixels * kTurnPerPixel));
        EXPECT_TRUE(AngleNear(pitch(), 0.f)) << "no tilt while walking";
        EXPECT_EQ(controller().verticalAxis, c.verticalAxis);
    }
}

TEST_F(PlayerControllerTest, TouchWithoutDragNeitherTurnsNorWalks) {
    LoadAndSettle();
    const Vec3 before = position();
    Down(200, 200);
    // Down alone stores a reference and leaves the axis at 0, so a resting finger must not move
    // the character either.
    StepFrames(5);
    Up(200, 200);
    StepFrames(5);
    EXPECT_NEAR(position().x, before.x, kPosTolerance);
    EXPECT_NEAR(position().z, before.z, kPosTolerance);
    EXPECT_TRUE(AngleNear(yaw(), 0.f));
}

TEST_F(PlayerControllerTest, HeldFingerBeyondTheThresholdWalksEveryFrameUntilLifted) {
    LoadAndSettle();
    Down(270, 100);
    Drag(270, 100 + kThreshold + 100);  // up beyond the threshold, then held still
    for (int frame = 0; frame < 10; ++frame) {
        // No event arrives in this loop; the axis keeps its 580 px, above the threshold of 480,
        // and each frame acts on it again.
        EXPECT_NEAR(ForwardPerFrame(), FullStep(), kPosTolerance) << "frame " << frame;
    }
    Up(270, 100 + kThreshold + 100);
    EXPECT_NEAR(ForwardPerFrame(), 0.f, kPosTolerance);
}

TEST_F(PlayerControllerTest, DraggingBackPastTheTouchDownPointReversesWithoutLifting) {
    LoadAndSettle();
    Down(270, 600);
    Drag(270, 600 + kThreshold + 50);
    EXPECT_NEAR(ForwardPerFrame(), FullStep(), kPosTolerance);
    // The axis goes from +530 to -530: it is counted from y = 600, not from the previous event.
    Drag(270, 600 - kThreshold - 50);
    EXPECT_NEAR(ForwardPerFrame(), -FullStep(), kPosTolerance);
    // Back inside the dead zone: standing.
    Drag(270, 600 - kThreshold);
    EXPECT_NEAR(ForwardPerFrame(), 0.f, kPosTolerance);
}

TEST_F(PlayerControllerTest, ActivatingTwiceDeliversEachEventTwiceAndOneDeactivationLeavesOneSet) {
    LoadAndSettle();
    controller().ActivePlayerController();  // the first frame already activated it once
    EXPECT_EQ(touch().eventPointerDrag.Count(), 2u);
    Down(100, 100);
    Drag(140, 100);  // the second Drag of this event sees no travel since the first
    // The first handler turns by 40 px and moves the shared reference to x = 140, leaving zero for
    // the second: 7.5 degrees, not 15.
    EXPECT_TRUE(AngleNear(yaw(), 40 * kTurnPerPixel));

    controller().DeactivePlayerController();
    EXPECT_FALSE(controller().isActive()) << "the flag follows the last call, not the count";
    EXPECT_EQ(touch().eventPointerDown.Count(), 1u);
    EXPECT_EQ(touch().eventPointerDrag.Count(), 1u);
    EXPECT_EQ(touch().eventPointerUp.Count(), 1u);
    Drag(160, 100);
    // The remaining set continues from x = 140, so 20 px more make 60 in total.
    EXPECT_TRUE(AngleNear(yaw(), 60 * kTurnPerPixel));

    controller().DeactivePlayerController();
    Drag(200, 100);
    EXPECT_TRUE(AngleNear(yaw(), 60 * kTurnPerPixel)) << "no handler left";
    EXPECT_EQ(touch().eventPointerDrag.Count(), 0u);
}

TEST_F(PlayerControllerTest, DeactivatedWhileHeldUpKeepsWalkingUntilTheNextLiftAfterReactivation) {
    LoadAndSettle();
    Down(270, 100);
    Drag(270, 100 + kThreshold + 10);
    // Deactivating unsubscribes the handlers without clearing the axis, which stays at 490.
    controller().DeactivePlayerController();
    Up(270, 100 + kThreshold + 10);  // reaches nobody
    EXPECT_GT(controller().verticalAxis, kThreshold);
    EXPECT_NEAR(ForwardPerFrame(), FullStep(), kPosTolerance);
    // Walking not allowed (photo mode) stops it; the axis stays.
    move().SetCanMoving(false);
    EXPECT_NEAR(ForwardPerFrame(), 0.f, kPosTolerance);
    move().SetCanMoving(true);
    EXPECT_NEAR(ForwardPerFrame(), FullStep(), kPosTolerance);

    // Reactivating does not clear the axis either; the lift further down does, wherever on the
    // screen it happens.
    controller().ActivePlayerController();
    EXPECT_TRUE(controller().isActive());
    EXPECT_NEAR(ForwardPerFrame(), FullStep(), kPosTolerance);
    Up(0, 0);
    EXPECT_EQ(controller().verticalAxis, 0.f);
    EXPECT_NEAR(ForwardPerFrame(), 0.f, kPosTolerance);
}

TEST_F(PlayerControllerTest, WithDefaultSensitivityNoDragOnTheScreenWalks) {
    LoadAndSettle({{"sensitivityMove", 1}});
    // The threshold is 960 / 1, the full screen height. Asserted first because the drag below
    // tests the bound only if it lands exactly on it.
    ASSERT_EQ(move().sensitivityMoveCurrent, static_cast<float>(kScreenHeight));
    Down(270, 0);
    Drag(270, static_cast<float>(kScreenHeight));  // bottom edge to top edge: exactly the threshold
    EXPECT_NEAR(ForwardPerFrame(), 0.f, kPosTolerance);
}

TEST_F(PlayerControllerTest, IsMovingIsAPlainFlag) {
    LoadAndSettle();
    EXPECT_TRUE(controller().IsMoving());
    controller().SetIsMoving(false);
    EXPECT_FALSE(controller().IsMoving());
    // Nothing depends on it: walking goes on.
    Down(270, 100);
    Drag(270, 100 + kThreshold + 10);
    EXPECT_NEAR(ForwardPerFrame(), FullStep(), kPosTolerance);
}

}  // namespace
}  // namespace sq
