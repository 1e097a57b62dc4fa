// Inline colour tags of labels: what they colour, what stays text.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ColorTags.h"

namespace sq {
namespace {

const Color kBase(0.25f, 0.25f, 0.25f, 1.f);

// The text as characters, and per character its colour as a letter: b = base, r/g/k/t for
// red, green, black and transparent black, ? for anything else.
std::string Plain(const std::vector<StyledChar>& chars) {
    std::string s;
    for (const StyledChar& c : chars) s += static_cast<char>(c.codepoint < 128 ? c.codepoint : '#');
    return s;
}
std::string Colours(const std::vector<StyledChar>& chars) {
    std::string s;
    for (const StyledChar& c : chars) {
        if (c.color == kBase) s += 'b';
        else if (c.color == Color(1, 0, 0, 1)) s += 'r';
        else if (c.color == Color(0, 1, 0, 1)) s += 'g';
        else if (c.color == Color(0, 0, 0, 1)) s += 'k';
        else if (c.color == Color(0, 0, 0, 0)) s += 't';
        else s += '?';
    }
    return s;
}

TEST(ColorTagsTest, TagsColourTheirRunsAndAreNotText) {
    struct Case {
        const char* text;
        const char* plain;
        const char* colours;
    };
    const Case cases[] = {
        {"ab<color=#FF0000>cd</color>ef", "abcdef", "bbrrbb"},
        {"<color=#ff0000ff>x</color>", "x", "r"},                       // lower case, with alpha
        {"<COLOR=#00FF00>x</Color>", "x", "g"},                         // tag names in any case
        {"<color=\"#000000\">x</color>", "x", "k"},                     // quoted value
        {"<color=#FF0000>a<color=#00FF00>b</color>c</color>d", "abcd", "rgrb"},  // nested
        {"ab<color=#00000000>cd</color>", "abcd", "bbtt"},              // the typewriter's hidden rest
        {"<color=#FF0000>open to the end", "open to the end", "rrrrrrrrrrrrrrr"},
        {"<color=#FF0000></color>", "", ""},                            // an empty pair
        {"a<color=#00FF00>\n</color>b", "a\nb", "bgb"},
    };
    for (const Case& c : cases) {
        const auto chars = ColorTags::Parse(c.text, kBase);
        EXPECT_EQ(Plain(chars), c.plain) << c.text;
        EXPECT_EQ(Colours(chars), c.colours) << c.text;
        EXPECT_EQ(ColorTags::Strip(c.text), c.plain) << c.text;
    }
}

TEST(ColorTagsTest, MalformedTagsStayText) {
    const char* cases[] = {
        "<color=red>x",            // names are not colours here
        "<color=#12345>x",         // five digits
        "<color=#1234567>x",       // seven digits
        "<color=#GG0000>x",        // not hexadecimal
        "<color=#FF0000 x",        // never closed
        "a</color>b",              // closing with nothing open
        "<b>bold</b>",             // other tags
        "<colour=#FF0000>x",
        "1 < 2 > 0",
    };
    for (const char* text : cases) {
        const auto chars = ColorTags::Parse(text, kBase);
        EXPECT_EQ(Plain(chars), text) << text;
        EXPECT_EQ(Colours(chars), std::string(std::string(text).size(), 'b')) << text;
        EXPECT_EQ(ColorTags::Strip(text), text);
    }
    // A stray closing tag after a closed pair is text too.
    EXPECT_EQ(ColorTags::Strip("<color=#FF0000>a</color></color>"), "a</color>");
}

TEST(ColorTagsTest, TagAlphaMultipliesTheLabelAlpha) {
    const Color fading(1.f, 1.f, 1.f, 0.5f);
    const auto chars = ColorTags::Parse("a<color=#FF000080>b</color>", fading);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].color, fading);
    EXPECT_FLOAT_EQ(chars[1].color.r, 1.f);
    EXPECT_FLOAT_EQ(chars[1].color.g, 0.f);
    EXPECT_NEAR(chars[1].color.a, 0.5f * 128.f / 255.f, 1e-6f);
}

TEST(ColorTagsTest, Utf8SurvivesAroundTags) {
    const std::string text = "caf\xC3\xA9 <color=#FF0000>\xE2\x86\x92</color> \xEE\x90\x92";  // café → (camera icon)
    const auto chars = ColorTags::Parse(text, kBase);
    ASSERT_EQ(chars.size(), 8u);
    EXPECT_EQ(chars[3].codepoint, 0xE9u);
    EXPECT_EQ(chars[5].codepoint, 0x2192u);
    EXPECT_EQ(chars[5].color, Color(1, 0, 0, 1));
    EXPECT_EQ(chars[7].codepoint, 0xE412u);
    EXPECT_EQ(ColorTags::Strip(text), "caf\xC3\xA9 \xE2\x86\x92 \xEE\x90\x92");
}

}  // namespace
}  // namespace sq
