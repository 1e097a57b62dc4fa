#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "RenderTestSupport.h"
#include "platform/render/FontAtlas.h"

namespace sq {
namespace {

using ::testing::HasSubstr;

constexpr uint32_t kPhotoCameraIcon = 0xE412;
constexpr uint32_t kRightArrow = 0x2192;  // not in Quicksand, in DejaVu

TEST(FontAtlas, MeasuresByAdvancesAndLines) {
    const FontAtlas font(test::kQuicksandBold, 24);
    EXPECT_GT(font.LineHeight(), 24.0f * 0.9f);
    EXPECT_GT(font.Ascender(), 0.0f);
    EXPECT_LT(font.Descender(), 0.0f);
    const glm::vec2 ta = font.Measure("Ta");
    const glm::vec2 talk = font.Measure("Talk!");
    EXPECT_GT(ta.x, 0.0f);
    EXPECT_GT(talk.x, ta.x);
    EXPECT_EQ(talk.y, font.LineHeight());
    // The width is that of the widest line and the height is one line height per line. Empty text
    // measures zero in both directions, not one line high.
    EXPECT_EQ(font.Measure("Ta\nTalk!"), glm::vec2(talk.x, 2 * font.LineHeight()));
    EXPECT_EQ(font.Measure(""), glm::vec2(0.0f));
    EXPECT_EQ(font.Measure("Talk!", 0.5f), talk * 0.5f);
    // The exact sum means that no kerning is added between the two letters.
    EXPECT_EQ(font.Find('T')->advancePx + font.Find('a')->advancePx, ta.x);
}

TEST(FontAtlas, LaysOutDecodedUtf8OnTheBaseline) {
    const FontAtlas font(test::kQuicksandBold, 24);
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows, and "e" is one. Joined, the escape would run on past \x9F.
    const std::vector<GlyphQuad> quads = font.Layout("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", {10, 50});
    std::vector<uint32_t> codepoints;
    for (const GlyphQuad& q : quads) codepoints.push_back(q.codepoint);
    // The space moves the pen but produces no quad, so indices count visible glyphs only. That is
    // why quads[4] below is the 'e'.
    EXPECT_EQ(codepoints, (std::vector<uint32_t>{'G', 'r', 0xFC, 0xDF, 'e', 0x20AC}))
        << "the space has no quad";
    for (size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].rectPx.x, quads[i - 1].rectPx.x);
    // 'e' sits on the baseline; a descender-free glyph's bottom is at or just under it.
    EXPECT_NEAR(quads[4].rectPx.y, 50.0f, 1.0f);
    // The uv box holds exactly the glyph's pixels.
    const Glyph* g = font.Find('G');
    const glm::vec2 atlas(font.AtlasPixels().width, font.AtlasPixels().height);
    // `uv` holds the minimum corner in x and y and the maximum corner in z and w, as fractions of
    // the atlas. Multiplying the difference by the atlas size must give back the glyph's pixel
    // size.
    EXPECT_EQ((g->uv.z - g->uv.x) * atlas.x, g->sizePx.x);
    EXPECT_EQ((g->uv.w - g->uv.y) * atlas.y, g->sizePx.y);

    const std::vector<GlyphQuad> twoLines = font.Layout("T\nT", {10, 50});
    ASSERT_EQ(twoLines.size(), 2u);
    EXPECT_EQ(twoLines[0].rectPx.x, twoLines[1].rectPx.x);
    // The second line lies lower, so its y is smaller. Layout steps down by the rounded line
    // height, although Measure() reports it unrounded.
    EXPECT_EQ(twoLines[0].rectPx.y - twoLines[1].rectPx.y, std::round(font.LineHeight()));
}

TEST(FontAtlas, MissingCharactersComeFromTheFallbackOrTheReplacement) {
    FontAtlasSettings settings;
    settings.path = test::kQuicksandBold;
    settings.pixelSize = 20;
    settings.extraCodepoints = {kRightArrow, kPhotoCameraIcon};
    const FontAtlas alone(settings);
    EXPECT_EQ(alone.Find(kRightArrow), nullptr);
    // A codepoint is listed as missing only if no font in the chain has it; with the fallback
    // added below, the arrow leaves the list and the icon stays.
    EXPECT_THAT(alone.MissingCodepoints(), ::testing::ElementsAre(kRightArrow, kPhotoCameraIcon));
    EXPECT_EQ(alone.GlyphOrReplacement(kRightArrow).codepoint, static_cast<uint32_t>('?'));

    settings.fallbackPaths = {test::kDejaVuSans};
    const FontAtlas withFallback(settings);
    ASSERT_NE(withFallback.Find(kRightArrow), nullptr);
    // Index 0 is the main font and 1 the first fallback. 'A' stays at 0, so the main font wins
    // when it has the glyph.
    EXPECT_EQ(withFallback.Find(kRightArrow)->fontIndex, 1);
    EXPECT_EQ(withFallback.Find('A')->fontIndex, 0);
    EXPECT_THAT(withFallback.MissingCodepoints(), ::testing::ElementsAre(kPhotoCameraIcon));
    // This character was never requested, so it is replaced. The replacement is U+FFFD when a
    // loaded font has it, and '?' otherwise, as with Quicksand alone.
    EXPECT_EQ(withFallback.GlyphOrReplacement(0x4E2D).codepoint, 0xFFFDu) << "from DejaVu";
    EXPECT_EQ(withFallback.Layout("\xE2\x86\x92", {0, 0}).size(), 1u) << "decoded and drawn";

    FontAtlasSettings icons;
    icons.path = test::kMaterialIcons;
    icons.pixelSize = 48;
    icons.includeLatin1 = false;
    icons.extraCodepoints = {kPhotoCameraIcon};
    const FontAtlas iconAtlas(icons);
    const Glyph* camera = iconAtlas.Find(kPhotoCameraIcon);
    ASSERT_NE(camera, nullptr);
    EXPECT_GT(camera->sizePx.x, 30.0f);
    EXPECT_GT(camera->sizePx.y, 30.0f);
}

TEST(FontAtlas, BadInputGivesAClearError) {
    const std::string junk = testing::TempDir() + "not-a-font.ttf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the atlas opens it.
    std::ofstream(junk) << "this is no font";
    struct Case {
        const char* label;
        FontAtlasSettings settings;
        std::string message;
    };
    const Case cases[] = {
        {"missing file", {"/no/such/font.ttf", 24, true, {}, {}}, "'/no/such/font.ttf': no such file"},
        {"not a font", {junk, 24, true, {}, {}}, "'" + junk + "' is not a font"},
        {"bad fallback", {test::kDejaVuSans, 24, true, {}, {"/no/fallback.ttf"}}, "'/no/fallback.ttf'"},
        {"zero size", {test::kDejaVuSans, 0, true, {}, {}}, "pixel size 0"},
    };
    // The constructor has to throw. Reaching the line after it records a failure but lets the
    // remaining cases run.
    for (const Case& c : cases) {
        try {
            FontAtlas font(c.settings);
            ADD_FAILURE() << c.label << " loaded";
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.label;
        }
    }
}

}  // namespace
}  // namespace sq
