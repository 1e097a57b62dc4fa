#include <gtest/gtest.h>

#include <cmath>

#include "E2E.h"
#include "platform/assets/ImageData.h"

#include <iterator>

namespace sq {
namespace {

using test::GameRun;

double Horizontal(const nlohmann::json& a, const nlohmann::json& b) {
    return std::hypot(b[0].get<double>() - a[0].get<double>(), b[2].get<double>() - a[2].get<double>());
}

// The meadow as shipped: the player walks along the camera's heading at _moveSpeed once the drag
// passes the threshold (a fifth of the 960 px screen), and turns by the degrees per pixel.
TEST(WalkInTheMeadow, DragUpWalksAlongTheHeadingAndSidewaysTurns) {
    GameRun run(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
    ASSERT_EQ(run.Play(R"({ "steps": [
        {"at": 0.5, "touch": "down", "x": 270, "y": 300},
        {"at": 0.6, "touch": "move", "x": 270, "y": 493},
        {"at": 1.0, "dump": "a.json"},
        {"at": 2.0, "dump": "b.json"},
        {"at": 2.1, "touch": "move", "x": 370, "y": 493},
        {"at": 2.2, "dump": "c.json"},
        {"at": 3.2, "dump": "d.json"},
        {"at": 3.3, "touch": "up", "x": 370, "y": 493},
        {"at": 4.0, "dump": "e.json"},
        {"at": 5.0, "dump": "f.json"} ] })"),
              kExitOk);
    const nlohmann::json aDump = run.Dump("a.json");
    const auto& a = GameRun::Object(aDump, "/Player");
    const nlohmann::json bDump = run.Dump("b.json");
    const auto& b = GameRun::Object(bDump, "/Player");
    const nlohmann::json cDump = run.Dump("c.json");
    const auto& c = GameRun::Object(cDump, "/Player");
    const nlohmann::json dDump = run.Dump("d.json");
    const auto& d = GameRun::Object(dDump, "/Player");
    const nlohmann::json eDump = run.Dump("e.json");
    const auto& e = GameRun::Object(eDump, "/Player");
    const nlohmann::json fDump = run.Dump("f.json");
    const auto& f = GameRun::Object(fDump, "/Player");
    const double speed = GameRun::Fields(a, "PlayerMove")["_moveSpeed"].get<double>();

    // One second of real time walks _moveSpeed metres (the start area is flat and open), along +Z.
    EXPECT_NEAR(Horizontal(a["position"], b["position"]), speed, 0.02);
    EXPECT_NEAR(b["position"][0].get<double>(), a["position"][0].get<double>(), 1e-3);
    EXPECT_GT(b["position"][2].get<double>(), a["position"][2].get<double>());

    // 100 px to the right: 100 × 180 / 960 degrees of yaw.
    const double yaw = c["rotation"][1].get<double>() - b["rotation"][1].get<double>();
    EXPECT_NEAR(yaw, 100.0 * 180.0 / 960.0, 1e-3);
    // Walking goes on along the new heading.
    const double dx = d["position"][0].get<double>() - c["position"][0].get<double>();
    const double dz = d["position"][2].get<double>() - c["position"][2].get<double>();
    EXPECT_NEAR(std::atan2(dx, dz) * 180.0 / M_PI, c["rotation"][1].get<double>(), 0.5);
    EXPECT_NEAR(std::hypot(dx, dz), speed, 0.05);

    // Lifting the finger stops the walk.
    EXPECT_NEAR(Horizontal(e["position"], f["position"]), 0.0, 1e-4);
}

TEST(WalkInTheMeadow, AFingerHeldBelowTheThresholdDoesNotWalk) {
    GameRun run(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
    ASSERT_EQ(run.Play(R"({ "steps": [
        {"at": 0.5, "touch": "down", "x": 270, "y": 300},
        {"at": 0.6, "touch": "move", "x": 270, "y": 492},
        {"at": 1.0, "dump": "a.json"},
        {"at": 2.0, "dump": "b.json"} ] })"),
              kExitOk);
    const nlohmann::json a = run.Dump("a.json"), b = run.Dump("b.json");
    EXPECT_NEAR(Horizontal(GameRun::Object(a, "/Player")["position"], GameRun::Object(b, "/Player")["position"]),
                0.0, 1e-4);
}

// Gravity keeps pulling for a whole hour without ever being reset; the player stays on the ground.
TEST(WalkInTheMeadow, AnHourOfStandingStaysOnTheGround) {
    GameRun run(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
    ASSERT_EQ(run.Play(R"({ "steps": [ {"at": 1, "dump": "start.json"}, {"at": 3600, "dump": "hour.json"} ] })"),
              kExitOk);
    const nlohmann::json startDump = run.Dump("start.json");
    const auto& start = GameRun::Object(startDump, "/Player");
    const nlohmann::json hourDump = run.Dump("hour.json");
    const auto& hour = GameRun::Object(hourDump, "/Player");
    EXPECT_NEAR(hour["position"][1].get<double>(), start["position"][1].get<double>(), 0.02);
    EXPECT_NEAR(Horizontal(start["position"], hour["position"]), 0.0, 0.02);
    EXPECT_LT(GameRun::Fields(hour, "PlayerMove")["velocity"][1].get<double>(), -30000.0);
}

// Turn a quarter to the left (480 px at 180/960 degrees per pixel) and walk into the fence.
TEST(WalkInTheYard, AFenceStopsThePlayer) {
    GameRun run(SQ_TEST_ASSETS, "scenes/fence_yard.json");
    ASSERT_EQ(run.Play(R"({ "steps": [
        {"at": 0.2, "touch": "down", "x": 500, "y": 300},
        {"at": 0.3, "touch": "move", "x": 20, "y": 300},
        {"at": 0.4, "touch": "move", "x": 20, "y": 520},
        {"at": 4.5, "dump": "end.json"} ] })"),
              kExitOk);
    const nlohmann::json pDump = run.Dump("end.json");
    const auto& p = GameRun::Object(pDump, "/Player");
    EXPECT_NEAR(p["rotation"][1].get<double>(), 270.0, 1e-3);
    // Fence face at x = -4.875; the capsule (radius 0.3) stops just short of it, skin included.
    EXPECT_GT(p["position"][0].get<double>(), -4.875 + 0.25);
    EXPECT_LT(p["position"][0].get<double>(), -4.875 + 0.4);
    EXPECT_NEAR(p["position"][2].get<double>(), 0.0, 0.05);
}

}  // namespace
}  // namespace sq

namespace sq {
namespace {

// The shipped meadow drawn headless: sky at the top, grass below, the player in the lower middle.
TEST(MeadowPicture, ScreenshotShowsSkyGroundAndPlayer) {
    GameRun run(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
    run.options.render = true;
    ASSERT_EQ(run.Play(R"({ "steps": [ {"at": 0.5, "screenshot": "meadow.png"} ] })"), kExitOk);
    std::ifstream in(run.dir.Path() / "out" / "meadow.png", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const ImageData img = ImageData::Decode(bytes, "meadow.png");
    ASSERT_EQ(img.Width(), 540);
    ASSERT_EQ(img.Height(), 960);
    // Average colour of a block (x, y from the picture's top-left, in pixels).
    auto average = [&](int x0, int y0, int w, int h) {
        glm::dvec3 sum(0.0);
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const auto px = img.PixelAt(x, y);
                sum += glm::dvec3(px.r, px.g, px.b);
            }
        }
        return sum / double(w * h);
    };
    const glm::dvec3 sky = average(200, 10, 140, 60);
    EXPECT_GT(sky.b, sky.r) << "the top of the picture is blue sky";
    EXPECT_GT(sky.b, 150.0);
    const glm::dvec3 grass = average(430, 850, 100, 100);
    EXPECT_GT(grass.g, grass.r + 20.0) << "the lower right is grass (the sand path runs on the left)";
    EXPECT_GT(grass.g, grass.b + 20.0);
    // The player's back (shirt, backpack, hair) stands in the middle, between the grass and the sky.
    const glm::dvec3 player = average(245, 560, 50, 80);
    EXPECT_GT(player.r, player.g) << "the player, not grass, is in the middle of the picture";
}

}  // namespace
}  // namespace sq
