/*
 * Checks colours as text, numbers and vectors. Parsing a string yields an optional that is empty
 * for malformed text, while building from an integer always gives a colour. Writing and parsing
 * are also run against each other, so a change to the rounding in one shows up in the other.
 */
#include <gtest/gtest.h>

#include <optional>

#include "MathExpect.h"
#include "platform/math/Color.h"

namespace sq {
namespace {

// A channel byte as the parser turns it into a float.
constexpr float Byte(int value) {
    // Dividing by 255, not 256, makes the highest byte exactly 1.
    return static_cast<float>(value) / 255.0f;
}

TEST(ColorTest, ParsesHexAndRejectsAnythingElse) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    const Case cases[] = {
        {"#FF0000", kColorRed},
        {"#00ff00", kColorGreen},
        {"#00FF0080", Color{0, 1, 0, Byte(128)}},
        {"#102030", Color{Byte(16), Byte(32), Byte(48), 1}},
        {"#FFFFFF00", kColorWhite.WithAlpha(0)},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"FF0000", std::nullopt},  // the '#' is required
        {"#FF00", std::nullopt},
        {"#FF0000F", std::nullopt},
        {"#FF0000FF00", std::nullopt},
        {"#GG0000", std::nullopt},
        {" #FF0000", std::nullopt},
        {"#FF0000 ", std::nullopt},
        {"#+F0000", std::nullopt},  // signs and prefixes that number parsers accept
        {"#0x0000", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Color::FromHex(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ColorTest, WritesHexClampedAndRounded) {
    EXPECT_EQ(kColorRed.ToHexString(), "#FF0000FF");
    // 2 is clamped to FF and -1 to 00, while 0.5 * 255 = 127.5 rounds up to 128, which is 80 in
    // hex.
    EXPECT_EQ(Color(2, -1, 0.5f, 0).ToHexString(), "#FF008000");
    // 0.25 * 255 = 63.75 rounds to 64, or 40 in hex.
    EXPECT_EQ(Color::FromHex(0x1A2B3C, 0.25f).ToHexString(), "#1A2B3C40");
    EXPECT_EQ(Color::FromHex(0xFF102030), Color::FromHex(0x102030));  // top byte ignored
    // Every byte survives the trip through a float channel.
    for (unsigned byte = 0; byte < 256; ++byte) {
        // The byte goes into red and blue with green left at 0.
        const Color c = Color::FromHex(byte << 16 | byte);
        ASSERT_EQ(Color::FromHex(c.ToHexString()), c) << byte;
    }
}

TEST(ColorTest, LerpsClampedAndConvertsToVec4) {
    EXPECT_EQ(Color::Lerp(kColorBlack, kColorWhite, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Lerp(kColorClear, kColorRed, 4.0f), kColorRed);
    EXPECT_EQ(Lerp(kColorClear, kColorRed, -1.0f), kColorClear);
    const Vec4 v{0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(Color(v).ToVec4(), v);
    EXPECT_EQ(Color(v).WithAlpha(1), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(Color(), kColorBlack);
}

}  // namespace
}  // namespace sq
