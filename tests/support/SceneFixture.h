#pragma once
// Headless scene for tests: a Scene with a fixed real step, frame stepping, and the log.
//
//   class MyTest : public sq::test::SceneFixture {};
//   TEST_F(MyTest, Works) { auto& o = scene().CreateObject("o"); StepFrames(3); EXPECT_EQ(Errors(), 0); }
//
// Each test starts with an empty log and console echo off, the random source at its start seed,
// and no model or animation controller cached from an earlier test; the scene is torn down (with
// its hidden and destroyed steps) when the test ends, and then the screen's size and input
// settings go back to what they were (SetScreenSize changes them for one test).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "support/ScreenSizeGuard.h"

namespace sq::test {

class SceneFixture : public ::testing::Test {
protected:
    /// Real seconds per frame unless a test sets another step: one frame at 60 Hz.
    static constexpr double kDefaultStep = 1.0 / 60.0;

    /// The seed the random source starts a process with: a test sees the same numbers whether it
    /// runs alone or after others.
    static constexpr uint64_t kRandomSeed = 5489;

    SceneFixture() {
        Log::SetEcho(false);
        Log::Clear();
        ResetSharedState();
        scene_ = std::make_unique<Scene>();
        scene_->time().SetFixedStep(kDefaultStep);
    }
    // The scene goes in TearDown, while a derived fixture's members still exist (its hidden and
    // destroyed steps may touch them).
    void TearDown() override { scene_.reset(); }

    Scene& scene() { return *scene_; }
    /// Sets the screen's size for this test (put back when the test ends).
    static void SetScreenSize(int width, int height) { Screen::SetSize(width, height); }
    GameTime& time() { return scene_->time(); }

    /// Real seconds per frame from now on.
    void SetStep(double realSeconds) { scene_->time().SetFixedStep(realSeconds); }
    double step() const { return scene_->time().fixedStep().value_or(kDefaultStep); }

    /// Runs n frames.
    void StepFrames(int n = 1) {
        for (int i = 0; i < n; ++i) scene_->Tick();
    }
    /// Runs the fewest whole frames that cover this many real seconds; returns how many.
    int StepSeconds(double realSeconds) {
        // Slack for sums of inexact steps (1/60 s): 3 s must be 180 frames, not 181.
        constexpr double kFrameSlack = 1e-9;
        const int n = static_cast<int>(std::ceil(realSeconds / step() - kFrameSlack));
        StepFrames(n);
        return n;
    }

    /// Kept log lines of a level containing the text (all lines of the level for "").
    static int Count(LogLevel level, std::string_view text = "") { return Log::Count(level, text); }
    static int Errors(std::string_view text = "") { return Log::Count(LogLevel::Error, text); }
    static int Warnings(std::string_view text = "") { return Log::Count(LogLevel::Warning, text); }
    /// The whole kept log, one "level [frame] message" line each, for failure messages.
    static std::string LogText() {
        std::string out;
        for (const LogEntry& e : Log::Entries()) {
            out += std::string(Log::LevelName(e.level)) + " [" + std::to_string(e.frame) + "] " +
                   e.message + "\n";
        }
        return out;
    }

private:
    /// Reseeds the random source and empties the model and animation controller caches.
    static void ResetSharedState();

    // Made first and so gone last: the settings go back after the scene's teardown.
    ScreenSizeGuard screen_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace sq::test
