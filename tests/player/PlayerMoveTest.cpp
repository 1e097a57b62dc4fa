/*
 * Checks how drag distances become rotation and steps, and how fall speed builds up. The first
 * frame derives the turn and tilt speeds and the walking threshold from the screen, and later
 * calls scale or compare pixels with those values. CanMoving then selects walking, with level
 * turning, or photo mode, with slowed turning and tilting but no steps. Tests call the movement
 * methods directly for single results and step frames where timing matters. The last ones cover
 * what the loader refuses and the registered field list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/PlayerRig.h"

namespace sq {
namespace {

class PlayerMoveTest : public test::PlayerRig {
protected:
    float FullStep() const { return kMoveSpeed * static_cast<float>(step()); }
    // Displacement of one direct MovePlayer call (the step is the last frame's real step).
    Vec3 WalkOnce(float vertical) {
        // No frame runs between the two readings, so the gravity of a normal frame does not mix
        // into the result.
        const Vec3 before = position();
        move().MovePlayer(vertical);
        return position() - before;
    }
};

struct ScreenCase {
    int width, height;
    float sensitivity, sensitivityMove;
    float tiltPerPixel, turnPerPixel, threshold;
};

TEST_F(PlayerMoveTest, FirstFrameDerivesSpeedsAndThresholdFromTheScreen) {
    // Speeds are 180 / (sensitivity × pixels): the width gives tilt, the height gives turn. The
    // threshold divides the already scaled height, so the second row is 960 × 2 / 4 = 480 and not
    // 960 / 4 = 240.
    const ScreenCase cases[] = {
        {1920, 1080, 1.f, 1.f, 3.f / 32.f, 1.f / 6.f, 1080.f},  // landscape with the defaults
        {540, 960, 2.f, 4.f, 180.f / 1080.f, 180.f / 1920.f, 480.f},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Scene fresh;
        fresh.time().SetFixedStep(step());
        // Has to come before the first Tick, which reads the size. The rig's TearDown puts the
        // earlier size back.
        Screen::SetSize(c.width, c.height);
        test::LoadSceneText(fresh, R"({"objects": [{"name": "Player", "components": [
            {"type": "CharacterController"},
            {"type": "PlayerMove", "fields": )" +
                                       Json{{"sensitivity", c.sensitivity}, {"sensitivityMove", c.sensitivityMove}}.dump() +
                                       "}]}]}");
        fresh.Tick();
        const PlayerMove& m = *fresh.Find("Player")->GetComponent<PlayerMove>();
        EXPECT_FLOAT_EQ(m.screenWidth, c.sensitivity * c.width);
        EXPECT_FLOAT_EQ(m.screenHeight, c.sensitivity * c.height);
        EXPECT_FLOAT_EQ(m.speedRotateX, c.tiltPerPixel);
        EXPECT_FLOAT_EQ(m.speedRotateY, c.turnPerPixel);
        EXPECT_FLOAT_EQ(m.speedRotateXCurrent, c.tiltPerPixel);
        EXPECT_FLOAT_EQ(m.speedRotateYCurrent, c.turnPerPixel);
        EXPECT_FLOAT_EQ(m.sensitivityMoveCurrent, c.threshold);
        // Read once: a later screen change does not reach them.
        Screen::SetSize(100, 100);
        fresh.Tick();
        EXPECT_FLOAT_EQ(m.sensitivityMoveCurrent, c.threshold);
    }
}

TEST_F(PlayerMoveTest, FirstFrameFillsOnlyMissingReferencesAndLevelsTheRotation) {
    // Loading without settling leaves the first frame still to run, so a tilted start can be set
    // before it. The yaw of 45 survives that frame; pitch and roll are levelled.
    Load();
    player().transform().SetEulerAngles(Vec3(20.f, 45.f, 10.f));
    StepFrames(1);
    EXPECT_EQ(test::GetField(move(), "_characterController"), "player");
    EXPECT_EQ(test::GetField(move(), "_camera"), "camera");
    EXPECT_TRUE(move().CanMoving());
    EXPECT_TRUE(test::SameRotation(player().transform().rotation(), FromEuler(Vec3(0.f, 45.f, 0.f))));

    // A camera set in the scene is kept, even when another is the main camera.
    Scene other;
    other.time().SetFixedStep(step());
    test::LoadSceneText(other, R"({"objects": [
        {"id": "main", "name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"id": "side", "name": "Side", "components": [{"type": "Camera"}]},
        {"id": "p", "name": "P", "components": [{"type": "CharacterController"},
                                                 {"type": "PlayerMove", "fields": {"_camera": "side"}}]}]})");
    other.Tick();
    EXPECT_EQ(test::GetField(*other.Find("P")->GetComponent<PlayerMove>(), "_camera"), "side");
}

struct ThresholdCase {
    float vertical;
    float forward;  // in full steps: 1 forward, -1 backward, 0 standing
};

TEST_F(PlayerMoveTest, WalkingThresholdIsADeadZoneWithItsBoundIncludedAndFullSpeedBeyond) {
    const ThresholdCase cases[] = {
        {0.f, 0.f},
        {kThreshold, 0.f},
        {kThreshold + 1.f, 1.f},       // one pixel beyond: full speed, not a crawl
        {-kThreshold, 0.f},
        {-kThreshold - 1.f, -1.f},
        {kThreshold * 3.f, 1.f},       // far beyond: still the same speed
        {-kThreshold * 10.f, -1.f},
    };
    LoadAndSettle();
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(c.vertical);
        const Vec3 d = WalkOnce(c.vertical);
        EXPECT_NEAR(d.z, c.forward * FullStep(), kPosTolerance);
        EXPECT_NEAR(d.x, 0.f, kPosTolerance);
    }
}

struct HeadingCase {
    Vec3 cameraEuler;
    float playerYaw;
    Vec2 direction;  // (x, z) of one forward step
};

TEST_F(PlayerMoveTest, WalkingFollowsTheCameraHeadingAndStaysLevel) {
    const float diagonal = std::sqrt(0.5f);
    // At yaw 225 sine and cosine are both -0.707, hence the diagonal. Pitch must not shorten the
    // step: the raw forward vector at 30 degrees would cover 0.87 of it on the ground and sink by
    // half a step.
    const HeadingCase cases[] = {
        {{0.f, 0.f, 0.f}, 0.f, {0.f, 1.f}},
        {{30.f, 90.f, 0.f}, 200.f, {1.f, 0.f}},       // a pitched camera: still level, player's yaw ignored
        {{0.f, 225.f, 40.f}, 0.f, {-diagonal, -diagonal}},
    };
    LoadAndSettle();
    for (const HeadingCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.cameraEuler));
        camera().SetEulerAngles(c.cameraEuler);
        player().transform().SetEulerAngles(Vec3(0.f, c.playerYaw, 0.f));
        const Vec3 d = WalkOnce(kThreshold * 2.f);
        EXPECT_NEAR(d.x, c.direction.x * FullStep(), kPosTolerance);
        EXPECT_NEAR(d.z, c.direction.y * FullStep(), kPosTolerance);
        EXPECT_NEAR(d.y, 0.f, kPosTolerance);
    }
}

TEST_F(PlayerMoveTest, WalkingRunsOnRealTimeWhileGravityRunsOnGameTime) {
    constexpr int kFrames = 60;
    const float cases[] = {1.f, 0.5f, 0.f};
    LoadAndSettle();
    Down(270, 100);
    // One drag is enough for the three runs, because the axis stays at 481 px until a lift.
    Drag(270, 100 + kThreshold + 1.f);
    for (float scale : cases) {
        SCOPED_TRACE(scale);
        time().SetTimeScale(scale);
        const Vec3 before = position();
        const float vy = move().velocity.y;
        StepFrames(kFrames);
        // 60 frames make one second of real time: 3 units walked at each scale, even 0, while the
        // velocity changes by -9.8, -4.9 and 0. The tolerance grows with the number of steps
        // because rounding adds up.
        EXPECT_NEAR(position().z - before.z, kFrames * FullStep(), kPosTolerance * kFrames);
        EXPECT_NEAR(move().velocity.y - vy, move()._gravity * scale * kFrames * static_cast<float>(step()), 1e-3f);
    }
}

TEST_F(PlayerMoveTest, PhotoModeSlowsTurningByTheFactorAndTheZoomAndTilts) {
    constexpr float kZoom = 0.6f;
    LoadAndSettle();
    SetZoomScale(kZoom);
    move().SetCanMoving(false);  // as the hub does when the camera is raised
    // The switch itself divides the speeds by 5; the zoom is not in them and comes in when a drag
    // is turned into degrees.
    EXPECT_FLOAT_EQ(move().speedRotateYCurrent, kTurnPerPixel / 5.f);
    EXPECT_FLOAT_EQ(move().speedRotateXCurrent, kTiltPerPixel / 5.f);

    Down(100, 100);
    Drag(200, 100);  // 100 px right
    // 100 × 0.1875 / 5 × 0.6 = 2.25 degrees.
    EXPECT_TRUE(AngleNear(yaw(), 100.f * kTurnPerPixel / 5.f * kZoom));
    EXPECT_TRUE(AngleNear(pitch(), 0.f)) << "no vertical travel, no tilt";
    Drag(200, 200);  // 100 px up tilts the view up: the pitch goes down
    // 100 / 3 / 5 × 0.6 = 4 degrees, negative because looking up lowers the pitch.
    EXPECT_TRUE(AngleNear(pitch(), -kZoom * 100.f * kTiltPerPixel / 5.f));
    // angle holds the Euler angles of the photo view, so it must agree with the rotation after a
    // tilt.
    EXPECT_TRUE(test::SameRotation(FromEuler(move().angle), player().transform().rotation()));
    // No walking, however far the finger is held.
    const Vec3 d = WalkOnce(kThreshold * 3.f);
    EXPECT_NEAR(d.z, 0.f, kPosTolerance);

    // Lowering the camera: full speed again, level, same heading.
    const float heading = yaw();
    move().SetCanMoving(true);
    EXPECT_TRUE(AngleNear(pitch(), 0.f));
    EXPECT_TRUE(AngleNear(player().transform().eulerAngles().z, 0.f));
    EXPECT_TRUE(AngleNear(yaw(), heading));
    Drag(300, 200);
    // 18.75 degrees more: the zoom scale is still 0.6 but no longer counts.
    EXPECT_TRUE(AngleNear(yaw(), heading + 100.f * kTurnPerPixel));
}

TEST_F(PlayerMoveTest, VerticalDragWhileWalkingChangesNoAngle) {
    LoadAndSettle();
    player().transform().SetEulerAngles(Vec3(0.f, 30.f, 0.f));
    // Values that differ from the rotation set above, so a write to angle would show.
    move().angle = Vec3(1.f, 2.f, 3.f);
    move().RotatePlayerX(100.f);
    EXPECT_TRUE(test::SameRotation(player().transform().rotation(), FromEuler(Vec3(0.f, 30.f, 0.f))));
    EXPECT_EQ(move().angle, Vec3(1.f, 2.f, 3.f));
}

TEST_F(PlayerMoveTest, TurningAndTiltingApplyNoLimit) {
    LoadAndSettle();
    // 800 px. Three such turns add up to 450 degrees, which reads back as 90; AngleNear wraps, so
    // the two count as equal.
    const float pixelsPer150 = 150.f / kTurnPerPixel;
    for (int i = 0; i < 3; ++i) move().RotatePlayerY(pixelsPer150);
    EXPECT_TRUE(AngleNear(yaw(), 450.f));

    // Tilting is ignored while walking, so photo mode has to be on first.
    move().SetCanMoving(false);
    SetZoomScale(1.f);  // not zoomed: only the photo mode's own slowing
    const float tiltPixel = kTiltPerPixel / 5.f;
    // One pixel is 1/15 degree, so this is -1200 px. Both tilts stay short of 90 degrees, beyond
    // which Euler angles would read back differently.
    move().RotatePlayerX(-80.f / tiltPixel);  // finger down 80 degrees' worth: looks down
    EXPECT_TRUE(AngleNear(pitch(), 80.f));
    move().RotatePlayerX(160.f / tiltPixel);
    EXPECT_TRUE(AngleNear(pitch(), -80.f));
}

TEST_F(PlayerMoveTest, GravityVelocityKeepsGrowingOnTheGround) {
    LoadAndSettle();
    const float restY = position().y;
    const float vy = move().velocity.y;
    StepFrames(60);
    // One second of frames adds -9.8 although the character stands; ground contact does not reset
    // the velocity.
    EXPECT_NEAR(move().velocity.y - vy, -9.8f, 1e-3f);
    EXPECT_EQ(move().velocity.x, 0.f);
    EXPECT_EQ(move().velocity.z, 0.f);
    EXPECT_NEAR(position().y, restY, kPosTolerance);
    EXPECT_TRUE(player().GetComponent<CharacterController>()->isGrounded());
}

TEST_F(PlayerMoveTest, AnHourStandingOnTheGroundKeepsTheCharacterOnIt) {
    constexpr int kHourFrames = 60 * 60 * 60;  // an hour at 60 frames per second
    LoadAndSettle();
    const float restY = position().y;
    const float vy = move().velocity.y;
    // Whole frames: gravity, the controller's sweeps and the physics steps, as in play.
    StepFrames(kHourFrames);
    EXPECT_NEAR(position().y, restY, kPosTolerance);
    EXPECT_TRUE(player().GetComponent<CharacterController>()->isGrounded());
    // The fall speed grew every frame, as the float sum of g × Δt frame by frame says.
    float model = vy;
    const float dt = static_cast<float>(step());
    // Adding frame by frame repeats the float rounding. Near -35000 neighbouring floats are about
    // 0.004 apart, so a plain g × 3600 could miss by more than the tolerance.
    for (int i = 0; i < kHourFrames; ++i) model += move()._gravity * dt;
    EXPECT_NEAR(move().velocity.y, model, 1e-2f);
    EXPECT_LT(move().velocity.y, -9.8f * 3500.f);
    EXPECT_EQ(Errors(), 0) << LogText();
}

struct BadFieldCase {
    const char* field;
    float value;
};

TEST_F(PlayerMoveTest, LoaderRejectsDivisorsOfZeroOrBelow) {
    // These fields are divisors: zero would give infinite or undefined speeds or thresholds, and a
    // negative value would flip their sign.
    const BadFieldCase cases[] = {
        {"sensitivity", 0.f},
        {"sensitivity", -1.f},
        {"sensitivityMove", 0.f},
        {"sensitivityMove", -2.f},
        {"_rotationScaleReducePhoto", 0.f},
        {"_rotationScaleReducePhoto", -5.f},
    };
    auto text = [](const Json& fields) {
        return R"({"objects": [{"name": "P", "components": [{"type": "PlayerMove", "fields": )" + fields.dump() +
               "}]}]}";
    };
    for (const BadFieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
        Scene fresh;
        const std::string error = test::LoadError(fresh, text({{c.field, c.value}}));
        // The space after the name keeps sensitivity from matching a message about
        // sensitivityMove.
        EXPECT_NE(error.find(std::string(c.field) + " above 0"), std::string::npos) << error;
        EXPECT_TRUE(fresh.roots().empty());
    }
    Scene fine;
    EXPECT_EQ(test::LoadError(fine, text({{"sensitivity", 0.5}, {"sensitivityMove", 3}, {"_rotationScaleReducePhoto", 2}})),
              "");
}

TEST_F(PlayerMoveTest, FieldsAreRegisteredByTheirNamesInDeclarationOrder) {
    // The whole list is compared in order, so adding, renaming or moving a registered field of
    // PlayerMove needs the same change here.
    const std::vector<std::string> expected = {
        "_characterController", "_camera", "_gravity", "angleX", "angleY", "speedRotateX",
        "speedRotateXCurrent", "speedRotateY", "speedRotateYCurrent", "screenWidth", "screenHeight",
        "sensitivity", "sensitivityMove", "sensitivityMoveCurrent", "_moveSpeed",
        "_rotationScaleReducePhoto", "_canMoving", "angle", "velocity"};
    std::vector<std::string> names;
    for (const auto& f : TypeRegistry::Ensure<PlayerMove>().fields) names.push_back(f.name);
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace sq
