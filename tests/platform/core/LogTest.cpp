// Kept log lines are valid UTF-8 whatever was written: dumps carry them as JSON text.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace sq {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Log, BytesThatAreNotUtf8AreKeptAsReplacementCharacters) {
    const struct {
        const char* what;
        std::string written, kept;
    } cases[] = {
        {"plain and accented text", "photo faild \xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\xB7", "photo faild \xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\xB7"},
        {"a stray byte", "bird \xFF list", "bird " + kReplacement + " list"},
        {"a lone continuation byte", "\x80x", kReplacement + "x"},
        {"an overlong slash", "a\xC0\xAF", "a" + kReplacement + kReplacement},
        {"a surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
        {"cut short at the end", "euro \xE2\x82", "euro " + kReplacement + kReplacement},
    };
    Log::SetEcho(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log::Clear();
        Log::Error(c.written);
        ASSERT_EQ(Log::Entries().size(), 1u);
        EXPECT_EQ(Log::Entries().front().message, c.kept);
        // What a dump does with it: strict UTF-8 JSON text must not throw.
        EXPECT_NO_THROW((void)nlohmann::json(Log::Entries().front().message).dump());
    }
}

}  // namespace
}  // namespace sq
