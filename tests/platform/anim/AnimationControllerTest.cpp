/*
 * Checks how controller JSON becomes states, flags, triggers and transitions, and what is reported
 * when it can't. Most checks feed text straight to Parse and look at the result or at the parts of
 * the thrown AnimationControllerError: file, path and expectation. The load test goes through an
 * asset root and the process-wide cache, so it empties that cache before and after. The hash test
 * pins the ids by which states are found and played.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/anim/AnimationController.h"
#include "platform/anim/AnimationControllerError.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetRoot.h"
#include "support/TempDir.h"

namespace sq {
namespace {

// Parse gets its text directly, so this file need not exist; the name comes back in the error's
// file() and message.
constexpr const char* kFile = "anim/x.anim.json";

// The empty string yields the FNV-1a start value 2166136261, which minus 2^32 reads as
// -2128831035. The last case has two bytes above 127: they must enter the hash as unsigned values,
// as sign extension would change the id.
TEST(StringToHash, IsThirtyTwoBitFnv1aOfTheUtf8Bytes) {
    // Computed independently (Python, over str.encode("utf-8")), read as signed 32-bit.
    const struct {
        const char* name;
        int32_t id;
    } cases[] = {
        {"", -2128831035},          {"a", -468965076},           {"Idle", 1168775091},
        {"QuayDoc", 666771125},     {"Idle_TamAnh", 523730559},  {"ThuMayVeIdle", -27182362},
        {"ContinuePhoto", 939974584}, {"CamDocToIdle", -561797339}, {"CancelContinuePhoto", 824547770},
        {"Walk", 583849776},        {"Talk", -1764517521},       {"Caf\xC3\xA9", -809332567},
    };
    for (const auto& c : cases) EXPECT_EQ(Animator::StringToHash(c.name), c.id) << '"' << c.name << '"';
    // Evaluated by the compiler, so the build breaks if StringToHash stops being constexpr.
    static_assert(Animator::StringToHash("Idle") == 1168775091, "usable for compile-time ids");
}

// Hop names Wait as its next state before Wait is listed, so names can't be resolved until the
// whole list is known. The default state is deliberately the second one, which tells an honoured
// "defaultState" from a fallback to the first.
TEST(AnimationController, ParsesStatesFlagsTriggersTransitionsAndEvents) {
    const AnimationController c = AnimationController::Parse(R"({
        "defaultState": "Wait",
        "bools": {"Fly": true},
        "triggers": ["Talk"],
        "states": [
            {"name": "Hop", "clip": "Jump", "speed": 2, "next": "Wait", "events": [
                {"time": 0.5, "operation": "Late"},
                {"time": 0.1, "operation": "Flag", "arg": true},
                {"time": 0.1, "operation": "Count", "arg": 3},
                {"time": 0.2, "operation": "Scale", "arg": 0.5},
                {"time": 0.3, "operation": "Name", "arg": "x"}]},
            {"name": "Wait", "clip": "Idle", "loop": true}],
        "transitions": [
            {"from": "any", "to": "Hop", "trigger": "Talk", "conditions": [{"param": "Fly", "equals": false}]}]})",
                                                             kFile);
    ASSERT_EQ(c.states().size(), 2u);
    const AnimationState& hop = c.states()[0];
    EXPECT_EQ(hop.id, Animator::StringToHash("Hop"));
    EXPECT_EQ(hop.clip, "Jump");
    // Hop leaves out "loop" and Wait leaves out "speed", so these checks cover the defaults: no
    // looping, and speed 1.
    EXPECT_FALSE(hop.loop);
    EXPECT_EQ(hop.speed, 2.f);
    // Links between states are stored as indices into states(), in file order: Hop is 0 and Wait
    // is 1.
    EXPECT_EQ(hop.next, 1);
    EXPECT_TRUE(c.states()[1].loop);
    EXPECT_EQ(c.states()[1].speed, 1.f);
    EXPECT_EQ(c.defaultState(), 1);
    EXPECT_EQ(c.FindState(Animator::StringToHash("Wait")), 1);
    // An unknown id gives -1, which can't be mistaken for an index.
    EXPECT_EQ(c.FindState(Animator::StringToHash("Nope")), -1);

    // Sorted by time, file order kept among equal times; each argument keeps its kind.
    ASSERT_EQ(hop.events.size(), 5u);
    const char* order[] = {"Flag", "Count", "Scale", "Name", "Late"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(hop.events[i].operation, order[i]);
    // std::get throws when the variant holds another type, so each line checks the kind along with
    // the value. JSON 3 must arrive as an integer and 0.5 as a float; an event without "arg" holds
    // monostate.
    EXPECT_EQ(std::get<bool>(hop.events[0].arg), true);
    EXPECT_EQ(std::get<int32_t>(hop.events[1].arg), 3);
    EXPECT_EQ(std::get<float>(hop.events[2].arg), 0.5f);
    EXPECT_EQ(std::get<std::string>(hop.events[3].arg), "x");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(hop.events[4].arg));

    ASSERT_EQ(c.bools().size(), 1u);
    EXPECT_TRUE(c.bools()[0].defaultValue);
    ASSERT_EQ(c.transitions().size(), 1u);
    const AnimationTransition& t = c.transitions()[0];
    // "any" is no state in the list, so it is stored as a special value instead of an index.
    EXPECT_EQ(t.from, AnimationController::kAnyState);
    EXPECT_EQ(t.to, 0);
    EXPECT_EQ(t.trigger, c.FindTrigger("Talk"));
    ASSERT_EQ(t.conditions.size(), 1u);
    // Conditions and triggers refer to their parameter by index as well, the same one FindBool and
    // FindTrigger return.
    EXPECT_EQ(t.conditions[0].parameter, c.FindBool("Fly"));
    EXPECT_FALSE(t.conditions[0].equals);
}

// Each row breaks one rule and gives the place where the error must point, written as keys and
// zero-based indices. An empty path stands for the document as a whole. The argument 4294967296 is
// 2^32, one more than 32 bits can hold.
TEST(AnimationController, ErrorsNameTheFileThePathAndWhatWasExpected) {
    // A valid states list without the outer braces, so that rows about other keys can append their
    // mistake and fail for that reason alone.
    const char* ok = R"("states": [{"name": "A", "clip": "Idle"}])";
    const struct {
        std::string text;
        const char* path;
        const char* expected;  // a fragment of what the message says would fit
    } cases[] = {
        {"{ \"states\": [", "", "valid JSON"},
        {"[]", "", "an object"},
        {std::string("{") + ok + R"(, "state": 1})", "state", "known: defaultState, bools, triggers"},
        {"{}", "states", "a list of states"},
        {R"({"states": []})", "states", "at least one state"},
        {R"({"states": [{"name": "A"}]})", "states[0].clip", "clip"},
        {R"({"states": [{"name": "A", "clip": "Idle", "loops": true}]})", "states[0].loops", "known: name, clip"},
        {R"({"states": [{"name": "", "clip": "Idle"}]})", "states[0].name", "a non-empty string"},
        {R"({"states": [{"name": "A", "clip": "Idle"}, {"name": "A", "clip": "Walk"}]})", "states[1].name",
         "'A' is listed twice"},
        {R"({"states": [{"name": "any", "clip": "Idle"}]})", "states[0].name", "other than \"any\""},
        {R"({"states": [{"name": "A", "clip": "Idle", "next": "B"}]})", "states[0].next", "no state 'B'"},
        {R"({"states": [{"name": "A", "clip": "Idle", "loop": true, "next": "A"}]})", "states[0].next",
         "no \"next\" on a looping state"},
        {R"({"states": [{"name": "A", "clip": "Idle", "loop": 1}]})", "states[0].loop", "true or false"},
        {R"({"states": [{"name": "A", "clip": "Idle", "speed": -1}]})", "states[0].speed", "0 or more"},
        {R"({"states": [{"name": "A", "clip": "Idle", "events": {}}]})", "states[0].events", "an array"},
        {R"({"states": [{"name": "A", "clip": "Idle", "events": [{"time": -0.1, "operation": "F"}]}]})",
         "states[0].events[0].time", "0 or more"},
        {R"({"states": [{"name": "A", "clip": "Idle", "events": [{"time": 0.1}]}]})",
         "states[0].events[0].operation", "the operation"},
        {R"({"states": [{"name": "A", "clip": "Idle", "events": [{"time": 0, "operation": "F", "arg": [1]}]}]})",
         "states[0].events[0].arg", "a number or a string"},
        {R"({"states": [{"name": "A", "clip": "Idle", "events": [{"time": 0, "operation": "F", "arg": 4294967296}]}]})",
         "states[0].events[0].arg", "fits 32 bits"},
        {std::string("{") + ok + R"(, "defaultState": "B"})", "defaultState", "no state 'B'"},
        {std::string("{") + ok + R"(, "bools": {"Fly": 0}})", "bools.Fly", "true or false"},
        {std::string("{") + ok + R"(, "bools": {"Fly": false}, "triggers": ["Fly"]})", "triggers[0]",
         "not also a bool flag"},
        {std::string("{") + ok + R"(, "transitions": [{"from": "A", "to": "B", "trigger": "T"}]})", "transitions[0].to",
         "no state 'B'"},
        {std::string("{") + ok + R"(, "transitions": [{"from": "Z", "to": "A", "trigger": "T"}]})",
         "transitions[0].from", "or \"any\""},
        {std::string("{") + ok + R"(, "transitions": [{"from": "A", "to": "A", "trigger": "T"}]})",
         "transitions[0].trigger", "no trigger 'T'; known: none"},
        {std::string("{") + ok + R"(, "bools": {"Fly": false}, "transitions": [{"from": "any", "to": "A",
            "conditions": [{"param": "Swim", "equals": true}]}]})",
         "transitions[0].conditions[0].param", "no flag 'Swim'; known: Fly"},
        {std::string("{") + ok + R"(, "bools": {"Fly": false}, "transitions": [{"from": "any", "to": "A",
            "conditions": [{"param": "Fly"}]}]})",
         "transitions[0].conditions[0].equals", "true or false"},
        {std::string("{") + ok + R"(, "transitions": [{"from": "any", "to": "A"}]})", "transitions[0]",
         "a \"trigger\" or \"conditions\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            AnimationController::Parse(c.text, kFile);
            // Reached when Parse accepts the text. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "loaded without an error";
        } catch (const AnimationControllerError& e) {
            EXPECT_EQ(e.file(), kFile);
            EXPECT_EQ(e.path(), c.path);
            // A fragment is enough, so the wording around it may change without touching the
            // table.
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
            // For a state without a clip this is "anim/x.anim.json: states[0].clip: expected ". An
            // empty path is printed as "(top)".
            const std::string head = std::string(kFile) + ": " + (*c.path ? c.path : "(top)") + ": expected ";
            // Searching backwards from position 0 can match at the very start or not at all, which
            // makes this a "starts with" test.
            EXPECT_EQ(std::string(e.what()).rfind(head, 0), 0u) << e.what();
        }
    }
}

// Loading a path twice must give the same object, and clearing the cache must lead to a new one.
TEST(AnimationController, LoadReadsThroughTheAssetRootAndSharesEachFile) {
    test::TempDir dir;
    const AssetRoot root(dir.Path());
    dir.Write("anim/a.json", R"({"states": [{"name": "A", "clip": "Idle"}]})");
    // Other tests in this process may have filled the cache already.
    AnimationController::ClearCache();
    const auto first = AnimationController::Load(root, "anim/a.json");
    EXPECT_EQ(first->file(), "anim/a.json");
    EXPECT_EQ(AnimationController::Load(root, "anim/a.json"), first);
    AnimationController::ClearCache();
    EXPECT_NE(AnimationController::Load(root, "anim/a.json"), first);

    // A path that leads out of the root folder is reported just like a file that does not exist.
    const struct {
        const char* path;
        const char* fragment;
    } failures[] = {{"anim/none.json", "a readable controller file"}, {"../outside.json", "a readable controller file"}};
    for (const auto& f : failures) {
        try {
            AnimationController::Load(root, f.path);
            ADD_FAILURE() << f.path << " loaded";
        } catch (const AnimationControllerError& e) {
            EXPECT_EQ(e.file(), f.path);
            EXPECT_NE(std::string(e.what()).find(f.fragment), std::string::npos) << e.what();
        }
    }
    // A failed load is not remembered: fixing the file fixes the next load.
    dir.Write("anim/none.json", R"({"states": [{"name": "B", "clip": "Idle"}]})");
    // The same path failed a moment ago, and the cache is not cleared in between, so a remembered
    // failure would show here.
    EXPECT_EQ(AnimationController::Load(root, "anim/none.json")->states()[0].name, "B");
    // Leaves nothing from this test's folder behind for later tests that load the same paths.
    AnimationController::ClearCache();
}

}  // namespace
}  // namespace sq
