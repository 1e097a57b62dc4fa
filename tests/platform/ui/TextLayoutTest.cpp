// Placing label text: wrapping, line breaks, alignment, hidden characters, measuring.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "UiTestSupport.h"
#include "platform/render/FontAtlas.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiFonts.h"

namespace sq::test {
namespace {

constexpr int kPixels = 32;

class TextLayoutTest : public UiFixture {
protected:
    std::shared_ptr<const FontAtlas> Font(const std::string& text) {
        std::vector<uint32_t> cps;
        for (const StyledChar& c : ColorTags::Parse(text, kColorWhite)) cps.push_back(c.codepoint);
        return UiFonts::Atlas(UiFonts::kUi, kPixels, cps);
    }
    TextLayoutResult Lay(const std::string& text, Vec2 box, TextAlign align = TextAlign::UpperLeft,
                         bool wrap = true) {
        TextLayoutOptions o;
        o.box = box;
        o.alignment = align;
        o.wrap = wrap;
        return TextLayout::Layout(*Font(text), ColorTags::Parse(text, kColorWhite), o);
    }
    float Advance(const std::string& text) {
        auto font = Font(text);
        float w = 0;
        for (const StyledChar& c : ColorTags::Parse(text, kColorWhite)) w += font->GlyphOrReplacement(c.codepoint).advancePx;
        return w;
    }
};

std::vector<Vec4> Visible(const TextLayoutResult& r) {
    std::vector<Vec4> out;
    for (const LaidGlyph& g : r.glyphs) {
        if (g.color.a > 0.f) out.push_back(g.rect);
    }
    return out;
}

TEST_F(TextLayoutTest, TransparentTagHidesCharactersButKeepsTheirPlace) {
    const Vec2 box(400, 100);
    for (TextAlign align : {TextAlign::UpperLeft, TextAlign::MiddleCenter, TextAlign::LowerRight}) {
        const TextLayoutResult all = Lay("abcd", box, align);
        const TextLayoutResult typed = Lay("ab<color=#00000000>cd</color>", box, align);
        ASSERT_EQ(all.glyphs.size(), 4u);
        ASSERT_EQ(typed.glyphs.size(), 4u);
        const std::vector<Vec4> visible = Visible(typed);
        ASSERT_EQ(visible.size(), 2u);
        EXPECT_EQ(typed.glyphs[0].codepoint, uint32_t('a'));
        EXPECT_EQ(typed.glyphs[1].codepoint, uint32_t('b'));
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(typed.glyphs[i].rect, all.glyphs[i].rect) << i;
        EXPECT_EQ(typed.size, all.size);
    }
}

TEST_F(TextLayoutTest, WordsWrapAtSpacesInsideTheBox) {
    const float word = Advance("bird");
    const float space = Advance(" ");
    // Room for two words and a half: "bird bird" fits, the third goes down.
    const Vec2 box(2.f * word + space + 0.5f * word, 200);
    const TextLayoutResult r = Lay("bird bird bird", box);
    ASSERT_EQ(r.lineCount, 2);
    ASSERT_EQ(r.glyphs.size(), 12u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(r.glyphs[i].line, 0) << i;
    for (size_t i = 8; i < 12; ++i) EXPECT_EQ(r.glyphs[i].line, 1) << i;
    // The second line starts at the left edge like the first.
    EXPECT_EQ(r.glyphs[8].rect.x, r.glyphs[0].rect.x);
    EXPECT_LT(r.glyphs[8].rect.y, r.glyphs[0].rect.y);
    EXPECT_NEAR(r.size.x, 2.f * word + space, 1.f);
    for (const LaidGlyph& g : r.glyphs) EXPECT_LE(g.rect.x + g.rect.z, box.x) << char(g.codepoint);

    // Without wrapping it stays on one line.
    EXPECT_EQ(Lay("bird bird bird", box, TextAlign::UpperLeft, false).lineCount, 1);
    // A word longer than the box breaks between its characters.
    const TextLayoutResult lng = Lay("birdbirdbird", Vec2(1.5f * word, 200));
    EXPECT_EQ(lng.lineCount, 3);
    // A line break is a line break, and so is a long run of spaces at a wrap (no empty line).
    EXPECT_EQ(Lay("bird\nbird", Vec2(1000, 200)).lineCount, 2);
    EXPECT_EQ(Lay("bird\n\nbird", Vec2(1000, 200)).lineCount, 3);
    EXPECT_EQ(Lay("bird      bird", Vec2(1.2f * word, 200)).lineCount, 2);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
    const Vec2 box(600, 300);
    const TextLayoutResult left = Lay("Hi", box, TextAlign::UpperLeft);
    const float width = left.size.x;
    const float height = left.size.y;
    struct Case {
        TextAlign align;
        float dx;  // where the line starts
        float dy;  // how far the block moved down from the top
    };
    const Case cases[] = {
        {TextAlign::UpperLeft, 0, 0},
        {TextAlign::UpperCenter, (box.x - width) / 2, 0},
        {TextAlign::UpperRight, box.x - width, 0},
        {TextAlign::MiddleLeft, 0, (box.y - height) / 2},
        {TextAlign::MiddleCenter, (box.x - width) / 2, (box.y - height) / 2},
        {TextAlign::LowerRight, box.x - width, box.y - height},
    };
    for (const Case& c : cases) {
        const TextLayoutResult r = Lay("Hi", box, c.align);
        ASSERT_EQ(r.glyphs.size(), 2u);
        EXPECT_NEAR(r.glyphs[0].rect.x - left.glyphs[0].rect.x, c.dx, 1.f) << int(c.align);
        EXPECT_NEAR(left.glyphs[0].rect.y - r.glyphs[0].rect.y, c.dy, 1.f) << int(c.align);
        // Whole pixels, so text is crisp.
        EXPECT_EQ(r.glyphs[0].rect.x, std::round(r.glyphs[0].rect.x));
        EXPECT_EQ(r.glyphs[0].rect.y, std::round(r.glyphs[0].rect.y));
    }
    // The top line's letters reach up to near the box's top and stay inside it.
    const LaidGlyph& h = left.glyphs[0];
    EXPECT_LE(h.rect.y + h.rect.w, box.y);
    EXPECT_GT(h.rect.y + h.rect.w, box.y - 0.5f * kPixels);
}

TEST_F(TextLayoutTest, PreferredSizeMeasuresInCanvasUnits) {
    const float lineHeight = Font("a")->LineHeight();
    const Vec2 one = UiFonts::PreferredSize("abc", UiFonts::kUi, kPixels);
    const Vec2 two = UiFonts::PreferredSize("ab\nabc", UiFonts::kUi, kPixels);
    EXPECT_NEAR(one.x, Advance("abc"), 1e-3f);
    EXPECT_EQ(two.x, one.x);  // the widest line
    EXPECT_NEAR(two.y - one.y, lineHeight, 1e-3f);
    // Tags take no room; no text needs none.
    EXPECT_EQ(UiFonts::PreferredSize("a<color=#FF0000>b</color>c", UiFonts::kUi, kPixels), one);
    EXPECT_EQ(UiFonts::PreferredSize("", UiFonts::kUi, kPixels), Vec2(0));
    // At half a pixel per unit the atlas is half the size, but the answer is still in units.
    const Vec2 half = UiFonts::PreferredSize("abc", UiFonts::kUi, 2 * kPixels, 1.f, 0.f, 0.5f);
    EXPECT_NEAR(half.x, 2.f * one.x, 2.f);
    // Wrapping at a width stacks the words.
    const Vec2 wrapped = UiFonts::PreferredSize("bird bird", UiFonts::kUi, kPixels, 1.f, Advance("bird") + 4.f);
    EXPECT_NEAR(wrapped.x, Advance("bird"), 1e-3f);
    EXPECT_NEAR(wrapped.y - one.y, lineHeight, 1e-3f);
}

TEST_F(TextLayoutTest, LabelMeasuresAtItsCanvasScale) {
    SceneObject& canvas = MakeCanvas("Canvas");
    Text& t = MakeText(canvas, "Label", Rect(0, 0, 200, 100), "Snap the bird", 44);
    const Vec2 size = t.preferredSize();
    EXPECT_EQ(size, UiFonts::PreferredSize(t.text, t.font, t.fontSize, 1.f, 0.f, 0.5f));
    EXPECT_GT(size.x, 200.f);  // too wide for its box...
    EXPECT_GT(t.preferredHeight(), 1.5f * size.y);  // ...so wrapped it needs two lines
}

TEST_F(TextLayoutTest, FontsFailCleanly) {
    EXPECT_THROW(UiFonts::Atlas("serif", kPixels, {}), std::runtime_error);
    EXPECT_EQ(UiFonts::PreferredSize("abc", "serif", kPixels), Vec2(0));
    EXPECT_EQ(UiFonts::PreferredSize("abc", "serif", kPixels), Vec2(0));
    EXPECT_EQ(Errors("serif"), 1);  // logged once, not on every call
    UiAssets::SetRoot(nullptr);
    EXPECT_THROW(UiFonts::Atlas(UiFonts::kUi, kPixels, {}), std::runtime_error);
}

TEST_F(TextLayoutTest, AtlasGrowsForCharactersItLacks) {
    auto first = UiFonts::Atlas(UiFonts::kIcons, kPixels, {0xE412});
    ASSERT_NE(first->Find(0xE412), nullptr);
    EXPECT_EQ(first->Find(0xE5CD), nullptr);
    // Asking again for what it has gives the same atlas; a new icon makes a bigger one.
    EXPECT_EQ(UiFonts::Atlas(UiFonts::kIcons, kPixels, {0xE412}), first);
    auto grown = UiFonts::Atlas(UiFonts::kIcons, kPixels, {0xE5CD});
    EXPECT_NE(grown, first);
    EXPECT_NE(grown->Find(0xE412), nullptr);
    EXPECT_NE(grown->Find(0xE5CD), nullptr);
    // Quicksand has no arrow; the fallback fonts fill it in.
    auto ui = UiFonts::Atlas(UiFonts::kUi, kPixels, {0x2192, 0xE412});
    ASSERT_NE(ui->Find(0x2192), nullptr);
    EXPECT_GT(ui->Find(0x2192)->fontIndex, 0);
    EXPECT_EQ(ui->Find(0xE412)->fontIndex, 2);
    EXPECT_EQ(ui->Find('a')->fontIndex, 0);
}

}  // namespace
}  // namespace sq::test
