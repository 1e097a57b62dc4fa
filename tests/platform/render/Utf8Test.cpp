/*
 * A table of byte strings is decoded and compared with the expected code points, covering valid
 * sequences of one to four bytes and malformed ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Utf8.h"

namespace sq {
namespace {

constexpr uint32_t R = kReplacementCharacter;

TEST(Utf8, DecodesEveryLengthAndReplacesEachMalformedSequence) {
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<uint32_t> expected;
    };
    // A valid but cut-off prefix such as E2 82 gives one replacement, while bytes that can never
    // combine give one each: C0 is no legal lead and AF then stands alone, hence two. Some
    // literals are split because a following 'a' or 'e' would be read as part of the hex escape.
    const Case cases[] = {
        {"ascii", "Ta!", {'T', 'a', '!'}},
        {"two-byte", "Gr\xC3\xBC\xC3\x9F" "e", {'G', 'r', 0xFC, 0xDF, 'e'}},
        {"three-byte", "\xE2\x82\xAC\xE2\x86\x92", {0x20AC, 0x2192}},
        {"private-use icon", "\xEE\x90\x92", {0xE412}},
        {"four-byte", "\xF0\x9F\x93\xB7", {0x1F4F7}},
        {"empty", "", {}},
        {"stray continuation", "a\x80" "b", {'a', R, 'b'}},
        {"truncated at the end", "a\xE2\x82", {'a', R}},
        {"truncated before ascii", "\xE2\x82" "a", {R, 'a'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead", "\xFF" "a", {R, 'a'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.label;
    }
}

}  // namespace
}  // namespace sq
