/*
 * These tests draw quads and text through the sprite batch into a small off-screen target, read
 * the pixels back and check shape coverage, blending, orientation and draw-call counts. The
 * fixture's helper binds and clears the target, then runs one Begin, Draw, End cycle before
 * reading. The target and the batch are shared by all draws within a test, so a draw-call count
 * has to be read before the next cycle. Pixel rows count from the bottom. The last test breaks the
 * Begin and End order on purpose.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <stdexcept>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/Texture.h"

namespace sq {
namespace {

constexpr int kSide = 64;

class SpriteBatchTest : public test::GlTest {
protected:
    // Draws the sprites into a transparent target and returns its RGBA pixels.
    PixelBuffer Render(const std::vector<SpriteQuad>& sprites) {
        target_.Bind();
        // The clear acts on whichever framebuffer is bound, so it follows Bind. With zero alpha
        // behind a white sprite, the alpha read back is the sprite's own coverage.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // The batch gets the target's own size, so one sprite unit is one pixel and the expected
        // coordinates can be read straight off the rectangles.
        batch_.Begin({kSide, kSide});
        for (const SpriteQuad& s : sprites) batch_.Draw(s);
        batch_.End();
        return target_.ReadPixels(0, 0, kSide, kSide, 4);
    }
    static int Alpha(const PixelBuffer& px, int x, int y) { return px.At(x, y)[3]; }

    RenderTarget target_{kSide, kSide};
    SpriteBatch batch_;
};

// The rectangle is x, y, width, height in pixels: {8, 8, 48, 40} covers columns 8 to 55 and rows 8
// to 47. Zero for radius, softness or ring leaves that effect out.
SpriteQuad Rect(const glm::vec4& rect, float radius = 0, float softness = 0, float ring = 0) {
    SpriteQuad s;
    s.SetRectPx(rect);
    s.color = {1, 1, 1, 1};
    s.cornerRadiusPx = radius;
    s.softnessPx = softness;
    s.ringPx = ring;
    return s;
}

TEST_F(SpriteBatchTest, RoundedRectKeepsItsCornersClearAndFillsTheRest) {
    const PixelBuffer px = Render({Rect({8, 8, 48, 40}, 16)});
    // The corner arc has its centre at (24, 24) and radius 16. The middle of pixel (8, 8) lies
    // about 21.9 from it, well outside, while that of pixel (12, 12) lies about 16.3 away, close
    // enough to be partly covered.
    EXPECT_EQ(Alpha(px, 8, 8), 0) << "bottom-left corner";
    EXPECT_EQ(Alpha(px, 55, 47), 0) << "top-right corner";
    EXPECT_EQ(Alpha(px, 32, 28), 255) << "centre";
    EXPECT_EQ(Alpha(px, 9, 28), 255) << "left edge, middle";
    EXPECT_EQ(Alpha(px, 32, 8), 255) << "bottom edge, middle";
    EXPECT_EQ(Alpha(px, 7, 28), 0) << "just outside";
    // 45 degrees into the corner, on the arc: partly covered (anti-aliased).
    const int onArc = Alpha(px, 12, 12);
    EXPECT_GT(onArc, 0);
    EXPECT_LT(onArc, 255);
}

TEST_F(SpriteBatchTest, RingsAndSoftEdges) {
    // A round ring: 8 px band inside a 48 px circle.
    const PixelBuffer ring = Render({Rect({8, 8, 48, 48}, 24, 0, 8)});
    // The centre is (32, 32) and the outer radius 24, so an 8 px band leaves a hole of radius 16.
    // Column 12 is 19.5 from the centre and in the band; column 6 is 25.5 away and outside.
    EXPECT_EQ(Alpha(ring, 32, 32), 0) << "hole";
    EXPECT_EQ(Alpha(ring, 12, 32), 255) << "band";
    EXPECT_EQ(Alpha(ring, 6, 32), 0) << "outside";

    // A soft shadow bleeds half its softness beyond the rectangle and fades inside by as much.
    const PixelBuffer soft = Render({Rect({16, 16, 32, 32}, 4, 12)});
    // The left edge is at x = 16 and the softness is 12, so the fade runs from 10 to 22. Columns
    // 12 and 18 fall within it, column 8 does not.
    EXPECT_GT(Alpha(soft, 12, 32), 0) << "4 px outside is in the fade";
    EXPECT_EQ(Alpha(soft, 8, 32), 0) << "beyond the fade";
    EXPECT_LT(Alpha(soft, 18, 32), 255) << "2 px inside still fading";
    EXPECT_EQ(Alpha(soft, 32, 32), 255) << "centre solid";
    // The same rectangle without softness leaves column 12 empty, which ties the bleed to the
    // softness alone.
    const PixelBuffer hard = Render({Rect({16, 16, 32, 32}, 4)});
    EXPECT_EQ(Alpha(hard, 12, 32), 0);
}

TEST_F(SpriteBatchTest, ColourTintsAndLaterSpritesBlendOverEarlier) {
    SpriteQuad red = Rect({0, 0, 32, 32});
    red.color = {1, 0, 0, 1};
    SpriteQuad veil = Rect({16, 0, 32, 32});
    veil.color = {0, 0, 1, 0.5f};
    const PixelBuffer px = Render({red, veil});
    // Red spans columns 0 to 31 and the veil 16 to 47, so the three probes see red alone, the
    // overlap and the veil alone. Over nothing, half-transparent blue reads back as 128 in both
    // blue and alpha: the stored colour is multiplied by its alpha.
    EXPECT_TRUE(test::PixelNear(px, 8, 8, {255, 0, 0, 255}));
    EXPECT_TRUE(test::PixelNear(px, 24, 8, {128, 0, 128, 255}));
    EXPECT_TRUE(test::PixelNear(px, 40, 8, {0, 0, 128, 128}));
    EXPECT_EQ(batch_.LastDrawCalls(), 1);
}

TEST_F(SpriteBatchTest, BatchesUntilATextureSlotIsTaken) {
    const uint8_t white[4] = {255, 255, 255, 255};
    const uint8_t opaque = 255;
    Texture a(1, 1, TextureFormat::RGBA8, white), b(1, 1, TextureFormat::RGBA8, white);
    Texture coverage(1, 1, TextureFormat::R8, &opaque);
    // A null texture leaves the quad plain.
    auto with = [](const Texture* t) {
        SpriteQuad s = Rect({0, 0, 4, 4});
        s.texture = t;
        return s;
    };
    struct Case {
        const char* label;
        std::vector<const Texture*> textures;
        int drawCalls;
        int seeThrough = -1;  // index of a fully transparent quad, if any
    };
    // A plain quad, one colour texture and one coverage texture can share a draw call. A second
    // colour texture cannot join, and drawing order must hold, so a, b, a costs three calls. With
    // b fully transparent only the two quads using a count, which makes one call.
    const Case cases[] = {
        {"plain and one of each kind", {nullptr, &a, &coverage, nullptr, &a, &coverage}, 1},
        {"two colour textures alternate", {&a, &b, &a}, 3},
        {"same texture again", {&a, &a, nullptr, &a}, 1},
        {"a see-through quad takes no slot", {&a, &b, &a}, 1, 1},
    };
    for (const Case& c : cases) {
        std::vector<SpriteQuad> sprites;
        for (const Texture* t : c.textures) sprites.push_back(with(t));
        if (c.seeThrough >= 0) sprites[static_cast<size_t>(c.seeThrough)].color.a = 0;
        Render(sprites);
        EXPECT_EQ(batch_.LastDrawCalls(), c.drawCalls) << c.label;
    }
}

TEST_F(SpriteBatchTest, AxesTurnAndMirrorTheQuadWithItsShapeAndTexture) {
    // Red on the left of the picture, blue on the right.
    const uint8_t texels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    // Nearest filtering keeps the two texels from mixing, so both ends read as pure colours.
    const Texture picture(2, 1, TextureFormat::RGBA8, texels,
                          {TextureFilter::Nearest, false, false});
    struct Case {
        const char* label;
        glm::vec2 axisX, axisY;
        glm::ivec2 red, blue;  // near the quad's -x and +x ends
        glm::ivec2 corner;     // inside the unrounded box, cut away by the rounding
        glm::ivec2 beside;     // past the quad's +y side
    };
    // Offsets from the centre (32, 32) follow the axes. The red probe sits 16 to the left when
    // unturned; with axisX = (0, 1) that becomes 16 down, at (32, 16). Mirroring moves it to the
    // right end, at (47, 32).
    const Case cases[] = {
        {"unturned", {1, 0}, {0, 1}, {16, 32}, {47, 32}, {12, 26}, {32, 42}},
        {"quarter turn", {0, 1}, {-1, 0}, {32, 16}, {32, 47}, {37, 12}, {22, 32}},
        {"mirrored", {-1, 0}, {0, 1}, {47, 32}, {16, 32}, {51, 26}, {32, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A 40 x 12 pill about the middle of the target.
        SpriteQuad pill = Rect({12, 26, 40, 12}, 6);
        pill.axisX = c.axisX;
        pill.axisY = c.axisY;
        pill.texture = &picture;
        const PixelBuffer px = Render({pill});
        EXPECT_TRUE(test::PixelNear(px, c.red.x, c.red.y, {255, 0, 0, 255}));
        EXPECT_TRUE(test::PixelNear(px, c.blue.x, c.blue.y, {0, 0, 255, 255}));
        EXPECT_EQ(Alpha(px, c.corner.x, c.corner.y), 0) << "rounded end";
        EXPECT_EQ(Alpha(px, c.beside.x, c.beside.y), 0) << "beside the pill";
    }
}

TEST_F(SpriteBatchTest, TextIsTintedCoverageInsideItsMeasuredBox) {
    const FontAtlas font(test::kQuicksandBold, 20);
    const glm::vec2 baseline(4, 20);
    // Text does not go through the sprite list helper, so the same bind, clear, Begin, End, read
    // order is repeated here.
    target_.Bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    batch_.Begin({kSide, kSide});
    batch_.DrawText(font, "Hi!", baseline, {0, 1, 0, 1});
    batch_.End();
    const PixelBuffer px = target_.ReadPixels(0, 0, kSide, kSide, 4);
    const glm::vec2 size = font.Measure("Hi!");
    int inked = 0, stray = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const uint8_t* p = px.At(x, y);
            if (p[3] == 0) continue;
            // Under a pure green tint, red and blue stay zero at any coverage, including the soft
            // glyph edges.
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[2], 0);
            // x and y name a pixel's low edges, so the extra 1 on the low sides admits pixels that
            // the box covers only in part.
            const bool inside = x >= baseline.x - 1 && x <= baseline.x + size.x &&
                                y >= baseline.y + font.Descender() - 1 &&
                                y <= baseline.y + font.Ascender();
            (inside ? inked : stray)++;
        }
    }
    EXPECT_GT(inked, 40) << "the letters left ink";
    EXPECT_EQ(stray, 0) << "nothing outside the text box";
}

TEST_F(SpriteBatchTest, MisuseIsReported) {
    EXPECT_THROW(batch_.Draw(Rect({0, 0, 1, 1})), std::logic_error);
    EXPECT_THROW(batch_.End(), std::logic_error);
    batch_.Begin({kSide, kSide});
    EXPECT_THROW(batch_.Begin({kSide, kSide}), std::logic_error);
    // The rejected second Begin must leave the first one open: this End would throw if the batch
    // had been closed.
    batch_.End();
}

}  // namespace
}  // namespace sq
