#include <gtest/gtest.h>

#include "platform/app/InputScript.h"

namespace sq {
namespace {

TEST(InputScript, ParsesEveryStepKind) {
    // Steps are timed either by "at" in seconds or by "frame"; the second step uses a frame so
    // that both forms are parsed.
    InputScript s = InputScript::Parse(R"({ "steps": [
        {"at": 0.5, "touch": "down", "x": 10, "y": 20},
        {"frame": 3, "touch": "move", "x": 11, "y": 25},
        {"at": 1, "touch": "up", "x": 11, "y": 25},
        {"at": 1, "click": "Button"},
        {"at": 1, "slider": "Zoom", "value": 40},
        {"at": 1, "timeScale": 0.5},
        {"at": 1, "call": {"object": "P", "component": "C", "operation": "Op", "arg": 2.5}},
        {"at": 1, "place": {"object": "P", "position": [1, 2, 3], "yaw": 90}},
        {"at": 1, "screenshot": "a.png"},
        {"at": 1, "dump": "a.json"} ], "end": 2 })",
                                       "s.json");
    using K = ScriptStep::Kind;
    // The kinds are listed in the order of the steps above, since the loop compares them by index.
    const K kinds[] = {K::TouchDown, K::TouchMove, K::TouchUp, K::Click, K::Slider,
                       K::TimeScale, K::Call,      K::Place,     K::Screenshot, K::Dump};
    // The counts have to match first, or the loop and the indexed checks below could read past the
    // end of the steps.
    ASSERT_EQ(s.steps().size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(s.steps()[i].kind, kinds[i]) << i;
    EXPECT_EQ(s.steps()[0].position, Vec2(10, 20));
    EXPECT_EQ(*s.steps()[1].frame, 3);
    EXPECT_EQ(s.steps()[4].value, 40.f);
    EXPECT_EQ(s.steps()[6].operation, "Op");
    EXPECT_EQ(s.steps()[6].arg.get<float>(), 2.5f);
    EXPECT_EQ(s.steps()[7].place, Vec3(1, 2, 3));
    // The value member serves several kinds of step: it holds the slider's 40 in step 4 and the
    // yaw of 90 here.
    EXPECT_EQ(s.steps()[7].value, 90.f);
    EXPECT_EQ(*s.end(), 2.0);
}

// The limits themselves are taken, and a call's argument keeps its kind.
TEST(InputScript, ArgumentsAtTheLimitsAreTaken) {
    InputScript s = InputScript::Parse(R"({ "steps": [
        {"at": 1, "call": {"object": "P", "operation": "O", "arg": 2147483647}},
        {"at": 1, "call": {"object": "P", "operation": "O", "arg": -2147483648}},
        {"at": 1, "call": {"object": "P", "operation": "O", "arg": "text"}},
        {"at": 1, "call": {"object": "P", "operation": "O", "arg": null}},
        {"frame": 9223372036854775807, "click": "A"} ], "endFrame": 0 })",
                                       "s.json");
    ASSERT_EQ(s.steps().size(), 5u);
    EXPECT_EQ(s.steps()[0].arg.get<int64_t>(), INT32_MAX);
    EXPECT_EQ(s.steps()[1].arg.get<int64_t>(), INT32_MIN);
    EXPECT_EQ(s.steps()[2].arg.get<std::string>(), "text");
    EXPECT_TRUE(s.steps()[3].arg.is_null());
    EXPECT_EQ(*s.steps()[4].frame, INT64_MAX);
}

TEST(InputScript, StepsRunInFileOrderWhenTheirTimeHasCome) {
    InputScript s = InputScript::Parse(R"({ "steps": [
        {"at": 0.5, "click": "A"}, {"at": 0.2, "click": "B"}, {"frame": 10, "click": "C"} ] })",
                                       "s.json");
    EXPECT_TRUE(s.TakeDue(0.3, 1).empty());  // B is due but waits for A, before it in the file
    // A time equal to the step's own counts as due, so A is released at 0.5 and B, which was held
    // up behind it, comes out in the same call.
    auto due = s.TakeDue(0.5, 2);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0]->object, "A");
    EXPECT_EQ(due[1]->object, "B");
    // C waits for frame 10, so at frame 9 the script still has work left whatever the time is.
    EXPECT_FALSE(s.finished(0.6, 9));
    // Just C comes back, because steps that were already taken aren't handed out again.
    EXPECT_EQ(s.TakeDue(0.6, 10).size(), 1u);
    EXPECT_TRUE(s.finished(0.6, 10));  // no end given: done after the last step
}

TEST(InputScript, AStepDueByTheEndRunsEvenWhenTheLastFramePassesIt) {
    InputScript s = InputScript::Parse(R"({ "steps": [
        {"at": 1.0, "dump": "a.json"}, {"at": 3.0, "dump": "late.json"} ], "end": 1.05 })",
                                       "s.json");
    // A long window frame jumps from 0.99 s to 1.2 s: the run goes on for the step at 1.0...
    EXPECT_FALSE(s.finished(1.2, 60));
    // The time is past the end of 1.05, yet the step at 1.0 is still handed out; the one at 3.0
    // isn't due and stays behind.
    ASSERT_EQ(s.TakeDue(1.2, 61).size(), 1u);
    // ...and ends after it; a step after the end never holds the run up.
    EXPECT_TRUE(s.finished(1.25, 61));
}

TEST(InputScript, BadScriptsSayWhereAndWhat) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{", "(top): expected valid JSON"},
        {R"({"stepz": []})", "stepz: expected a top-level key"},
        {R"({"steps": [ {"click": "A"} ]})", "steps[0]: expected \"at\""},
        {R"({"steps": [ {"at": -1, "click": "A"} ]})", "steps[0].at: expected seconds >= 0"},
        {R"({"steps": [ {"at": 1, "touch": "tap", "x": 1, "y": 1} ]})", "steps[0].touch"},
        {R"({"steps": [ {"at": 1, "touch": "down", "x": 1} ]})", "steps[0].y: expected a number"},
        {R"({"steps": [ {"at": 1} ]})", "exactly one of"},
        {R"({"steps": [ {"at": 1, "click": "A", "dump": "x.json"} ]})", "exactly one of"},
        {R"({"steps": [ {"at": 1, "slider": "S"} ]})", "steps[0].value"},
        {R"({"steps": [ {"at": 1, "call": {"object": "P"}} ]})", "steps[0].call.operation"},
        {R"({"steps": [ {"at": 1, "call": {"object": "P", "operation": "O", "arg": [1]}} ]})", "call.arg"},
        {R"({"steps": [ {"at": 1, "screenshot": "../up.png"} ]})", "a plain file name"},
        {R"({"steps": [ {"at": 1, "dump": "/tmp/x.json"} ]})", "a plain file name"},
        {R"({"steps": [ {"at": 1, "timeScale": -2} ]})", "time scale >= 0"},
        {R"({"steps": [ {"at": 1, "place": {"object": "P", "position": [1, 2], "yaw": 0}} ]})", "place.position"},
        {R"({"steps": [ {"at": 1, "place": {"object": "P", "position": [1, 2, 3]}} ]})", "place.yaw"},
        // Numbers too large for a double, for a float, or for the frame loop.
        {R"({"steps": [ {"at": 1e400, "click": "A"} ]})", "(top): expected valid JSON"},
        {R"({"steps": [ {"at": 1, "timeScale": 1e39} ]})", "steps[0].timeScale: expected a number"},
        {R"({"steps": [ {"at": 1, "timeScale": 1e30} ]})", "steps[0].timeScale: expected a time scale >= 0 and at most 100"},
        {R"({"steps": [ {"at": 1, "timeScale": 1e7} ]})", "steps[0].timeScale: expected a time scale >= 0 and at most 100"},
        {R"({"steps": [ {"at": 1, "touch": "down", "x": 1e39, "y": 1} ]})", "steps[0].x: expected a number"},
        {R"({"steps": [ {"at": 1, "call": {"object": "P", "operation": "O", "arg": 1e39}} ]})", "call.arg"},
        {R"({"steps": [ {"at": 1, "call": {"object": "P", "operation": "O", "arg": 5000000000}} ]})", "call.arg"},
        {R"({"steps": [ {"at": 1, "place": {"object": "P", "position": [0, 1e39, 0], "yaw": 0}} ]})", "place.position"},
        {R"({"steps": [ {"at": 1, "place": {"object": "P", "position": [0, -5.8e6, 0], "yaw": 0}} ]})",
         "each from -1e6 to 1e6"},
        {R"({"steps": [ {"at": 1, "call": {"object": "P", "operation": "O", "arg": -2147483649}} ]})", "call.arg"},
        {R"({"steps": [ {"at": 1, "call": {"object": "P", "operation": "O", "arg": 18446744073709551615}} ]})",
         "call.arg: expected a whole number that fits 32 bits"},
        {R"({"steps": [ {"frame": 18446744073709551615, "click": "A"} ]})", "steps[0].frame: expected a whole number"},
        {R"({"steps": [], "endFrame": 18446744073709551615})", "endFrame: expected a whole number"},
        {R"({"steps": [], "endFrame": -1})", "endFrame: expected a whole number of 0 or more"},
        // Keys a step does not take: a typo must not pass as "left out".
        {R"({"steps": [ {"at": 1, "clik": "A"} ]})", "steps[0].clik: expected a step key (known: at, frame, touch"},
        {R"({"steps": [ {"at": 1, "click": "A", "x": 4} ]})", "steps[0].x: expected a key of a click step (known: at, frame, click)"},
        {R"({"steps": [ {"at": 1, "touch": "down", "x": 1, "y": 1, "value": 2} ]})", "steps[0].value: expected a key of a touch step"},
        {R"({"steps": [ {"at": 1, "call": {"object": "P", "operation": "O", "args": 1}} ]})",
         "steps[0].call.args: expected a key of a call (known: object, component, operation, arg)"},
        {R"({"steps": [ {"at": 1, "place": {"object": "P", "position": [1, 2, 3], "yaw": 0, "pitch": 4}} ]})",
         "steps[0].place.pitch: expected a key of a place step"},
        // An output name with a NUL would be cut short on its way to the file system.
        {R"({"steps": [ {"at": 1, "dump": "a\u0000b.json"} ]})", "a plain file name"},
        {R"({"steps": [ {"at": 1, "screenshot": ".."} ]})", "a plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            InputScript::Parse(c.text, "bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg.rfind("bad.json: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        }
    }
}

}  // namespace
}  // namespace sq
