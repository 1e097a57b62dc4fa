// The shipped meadow on screens of every shape: the controls stay inside the screen and take a
// tap where they are drawn, and the 3D view keeps the 9:16 design.
#include <gtest/gtest.h>

#include <string>

#include "E2E.h"

namespace sq {
namespace {

using test::GameRun;

struct ScreenCase {
    const char* label;
    int width, height;
};

class ScreenFitTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void Size(GameRun& run) const {
        run.options.width = GetParam().width;
        run.options.height = GetParam().height;
    }
};

std::string At(double seconds, const std::string& step) {
    return R"({"at": )" + std::to_string(seconds) + ", " + step + "}";
}

TEST_P(ScreenFitTest, ControlsAreOnScreenAndTakeATapAndTheViewKeepsNineBySixteen) {
    const ScreenCase& s = GetParam();
    GameRun look(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
    Size(look);
    ASSERT_EQ(look.Play(R"({"steps": [)" + At(0.5, R"("dump": "a.json")") + "]}"), kExitOk);
    const nlohmann::json a = look.Dump("a.json");
    ASSERT_EQ(a["screen"], nlohmann::json::array({s.width, s.height}));
    for (const char* name : {"CameraButton", "Shutter", "ZoomSlider", "QuestPopup", "ExitButton"}) {
        const nlohmann::json* found = nullptr;
        for (const auto& o : a["objects"]) {
            if (o["name"] == name) found = &o;
        }
        ASSERT_NE(found, nullptr) << name;
        const auto& r = (*found)["screenRect"];
        const double x = r[0], y = r[1], w = r[2], h = r[3];
        EXPECT_GT(w, 0.0) << name;
        EXPECT_GE(x, -0.5) << s.label << ": " << name;
        EXPECT_GE(y, -0.5) << s.label << ": " << name;
        EXPECT_LE(x + w, s.width + 0.5) << s.label << ": " << name;
        EXPECT_LE(y + h, s.height + 0.5) << s.label << ": " << name;
    }
    const auto& rect = GameRun::Fields(GameRun::Object(a, "/Player/Main Camera"), "Camera")["rect"];
    const double aspect = rect[2].get<double>() * s.width / (rect[3].get<double>() * s.height);
    EXPECT_NEAR(aspect, 9.0 / 16.0, 1e-3) << s.label;

    // A tap in the middle of the camera button raises the camera.
    const auto& button = [&]() -> const nlohmann::json& {
        for (const auto& o : a["objects"]) {
            if (o["name"] == "CameraButton") return o["screenRect"];
        }
        throw std::runtime_error("no camera button");
    }();
    const std::string x = std::to_string(button[0].get<double>() + button[2].get<double>() / 2);
    const std::string y = std::to_string(button[1].get<double>() + button[3].get<double>() / 2);
    GameRun tap(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
    Size(tap);
    ASSERT_EQ(tap.Play(R"({"steps": [)" + At(0.5, R"("touch": "down", "x": )" + x + R"(, "y": )" + y) + ", " +
                       At(0.55, R"("touch": "up", "x": )" + x + R"(, "y": )" + y) + ", " +
                       At(2.5, R"("dump": "b.json")") + "]}"),
              kExitOk);
    const nlohmann::json b = tap.Dump("b.json");
    bool liveView = false;
    for (const auto& o : b["objects"]) {
        if (o["name"] == "LiveView") liveView = o["activeInHierarchy"].get<bool>();
    }
    EXPECT_TRUE(liveView)
        << s.label << ": the tap at (" << x << ", " << y << ") did not raise the camera";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest,
                         ::testing::Values(ScreenCase{"phone 9:16", 540, 960}, ScreenCase{"phone 20:9", 1080, 2400},
                                           ScreenCase{"tablet 4:3", 1536, 2048},
                                           ScreenCase{"landscape window", 1280, 720}),
                         [](const ::testing::TestParamInfo<ScreenCase>& screen) {
                             return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
                         });

}  // namespace
}  // namespace sq
