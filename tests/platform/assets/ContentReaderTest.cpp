#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/assets/ContentReader.h"

namespace sq {
namespace {

using Json = nlohmann::json;

// Each check against values at and past its edges: what passes comes back unchanged, what fails
// names the file, the path and what would fit.
TEST(ContentReader, ValueChecksTakeTheirRangeAndRefuseTheRest) {
    const ContentReader r("c.json");
    const struct {
        const char* what;
        std::function<Json(const Json&)> read;
        const char* value;  // JSON text
        const char* expected;  // empty: taken, and read back equal
    } cases[] = {
        {"float", [&](const Json& j) { return Json(r.Float(j, "p")); }, "-3.5", ""},
        {"float from a whole number", [&](const Json& j) { return Json(r.Float(j, "p")); }, "7", ""},
        {"float past a float", [&](const Json& j) { return Json(r.Float(j, "p")); }, "1e39", "within a float's range"},
        {"float from text", [&](const Json& j) { return Json(r.Float(j, "p")); }, "\"1\"", "a number"},
        {"non-negative zero", [&](const Json& j) { return Json(r.NonNegative(j, "p")); }, "0", ""},
        {"non-negative below", [&](const Json& j) { return Json(r.NonNegative(j, "p")); }, "-0.5", "0 or more"},
        {"non-negative large", [&](const Json& j) { return Json(r.NonNegative(j, "p")); }, "16777216", ""},
        {"non-negative too big", [&](const Json& j) { return Json(r.NonNegative(j, "p")); }, "1e39", "0 or more"},
        {"int32 top", [&](const Json& j) { return Json(r.Int32(j, "p")); }, "2147483647", ""},
        {"int32 bottom", [&](const Json& j) { return Json(r.Int32(j, "p")); }, "-2147483648", ""},
        {"int32 over", [&](const Json& j) { return Json(r.Int32(j, "p")); }, "2147483648", "fits 32 bits"},
        {"int32 under", [&](const Json& j) { return Json(r.Int32(j, "p")); }, "-2147483649", "fits 32 bits"},
        {"int32 wraps to 0", [&](const Json& j) { return Json(r.Int32(j, "p")); }, "4294967296", "fits 32 bits"},
        {"int32 fraction", [&](const Json& j) { return Json(r.Int32(j, "p")); }, "1.5", "a whole number"},
        {"count top", [&](const Json& j) { return Json(r.Count(j, "p")); }, "9223372036854775807", ""},
        {"count over", [&](const Json& j) { return Json(r.Count(j, "p")); }, "9223372036854775808", "0 or more"},
        {"count negative", [&](const Json& j) { return Json(r.Count(j, "p")); }, "-1", "0 or more"},
        {"name", [&](const Json& j) { return Json(r.Name(j, "p")); }, "\"Idle\"", ""},
        {"empty name", [&](const Json& j) { return Json(r.Name(j, "p")); }, "\"\"", "a non-empty string"},
        {"empty string", [&](const Json& j) { return Json(r.String(j, "p")); }, "\"\"", ""},
        {"string from a number", [&](const Json& j) { return Json(r.String(j, "p")); }, "3", "a string"},
        {"bool", [&](const Json& j) { return Json(r.Bool(j, "p")); }, "false", ""},
        {"bool from 0", [&](const Json& j) { return Json(r.Bool(j, "p")); }, "0", "true or false"},
        {"object", [&](const Json& j) { return r.Object(j, "p"); }, "{\"a\": 1}", ""},
        {"object from an array", [&](const Json& j) { return r.Object(j, "p"); }, "[]", "an object"},
        {"array", [&](const Json& j) { return r.Array(j, "p"); }, "[1, 2]", ""},
        {"array from null", [&](const Json& j) { return r.Array(j, "p"); }, "null", "an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json value = Json::parse(c.value);
        if (!*c.expected) {
            EXPECT_EQ(c.read(value), value);
            continue;
        }
        try {
            c.read(value);
            ADD_FAILURE() << "took " << c.value;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "c.json");
            EXPECT_EQ(e.path(), "p");
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()), "c.json: p: expected " + e.expected());
        }
    }
}

// An operation's argument keeps its kind; what would wrap or is no single value is refused.
TEST(ContentReader, ArgumentsKeepTheirKindOrAreRefused) {
    const ContentReader r("c.json");
    EXPECT_TRUE(r.Argument(Json::parse("true"), "a") == OpArg(true));
    EXPECT_TRUE(r.Argument(Json::parse("-2147483648"), "a") == OpArg(int32_t{INT32_MIN}));
    EXPECT_TRUE(r.Argument(Json::parse("2.5"), "a") == OpArg(2.5f));
    EXPECT_TRUE(r.Argument(Json::parse("\"x\""), "a") == OpArg(std::string("x")));
    EXPECT_TRUE(r.Argument(Json(), "a") == OpArg(std::monostate{}));
    for (const char* bad : {"5000000000", "-2147483649", "18446744073709551615", "1e39", "[1]", "{\"a\": 1}"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(r.Argument(Json::parse(bad), "a"), ContentError);
    }
}

TEST(ContentReader, UnknownKeysAreNamedWithTheKnownOnes) {
    const ContentReader r("c.json");
    const Json j = Json::parse(R"({"name": "A", "clip": "Idle"})");
    r.OnlyKeys(j, "states[0]", {"name", "clip", "loop"}, "a key of a state");
    r.OnlyKeys(j, "states[0]", std::vector<std::string>{"clip", "name"}, "a key of a state");
    try {
        r.OnlyKeys(j, "states[0]", {"name", "loop"}, "a key of a state");
        ADD_FAILURE() << "took \"clip\"";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "c.json: states[0].clip: expected a key of a state (known: name, loop)");
    }
    try {
        r.OnlyKeys(j, "", std::vector<std::string>{"name"}, "a top-level key");
        ADD_FAILURE() << "took \"clip\"";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.path(), "clip") << "a key at the top has no leading dot";
    }
}

TEST(ContentReader, DamagedJsonFailsAtTheTop) {
    const ContentReader r("c.json");
    EXPECT_EQ(r.Parse(R"({"a": [1, 2]})")["a"][1], 2);
    for (const char* bad : {"{", "", R"({"a": 1e400})", "[1,]"}) {
        SCOPED_TRACE(bad);
        try {
            r.Parse(bad);
            ADD_FAILURE() << "parsed";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.path(), "");
            EXPECT_EQ(std::string(e.what()).rfind("c.json: (top): expected valid JSON (", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace sq
