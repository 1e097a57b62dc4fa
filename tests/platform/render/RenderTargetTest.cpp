#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <stdexcept>

#include "RenderTestSupport.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Screenshot.h"

namespace sq {
namespace {

using test::PixelNear;

class RenderTargetTest : public test::GlTest {};

// Clears rows [y0, y1) of the bound framebuffer to one colour.
void ClearRows(int width, int y0, int y1, const glm::vec4& color) {
    // A clear ignores the viewport but obeys the scissor box, whose rows count from the bottom.
    // The scissor test goes off again because it would clip later clears in the same context.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, y0, width, y1 - y0);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(RenderTargetTest, ReadPixelsPutsRowZeroAtTheBottom) {
    RenderTarget target(8, 6);
    target.Bind();
    ClearRows(8, 0, 2, {1, 0, 0, 1});      // bottom: red
    ClearRows(8, 2, 6, {0, 0.5f, 1, 0.25f});  // above: blue-green, partly transparent
    struct Case {
        int channels;
        glm::ivec4 bottom, top;
    };
    // Half of 255 rounds to 128 and a quarter to 64. With 3 channels PixelAt fills in alpha 255,
    // and with 1 channel only red is read, which is 0 in the upper area.
    for (const Case& c : {Case{4, {255, 0, 0, 255}, {0, 128, 255, 64}},
                          Case{3, {255, 0, 0, 255}, {0, 128, 255, 255}},
                          Case{1, {255, 0, 0, 255}, {0, 0, 0, 255}}}) {
        SCOPED_TRACE(c.channels);
        const PixelBuffer px = target.ReadPixels(0, 0, 8, 6, c.channels);
        // The exact size means rows are packed without padding.
        ASSERT_EQ(px.data.size(), static_cast<size_t>(8 * 6 * c.channels));
        EXPECT_TRUE(PixelNear(px, 3, 0, c.bottom));
        EXPECT_TRUE(PixelNear(px, 3, 1, c.bottom));
        EXPECT_TRUE(PixelNear(px, 3, 2, c.top));
        EXPECT_TRUE(PixelNear(px, 7, 5, c.top));
    }
    // A sub-rectangle starts at its own bottom-left.
    const PixelBuffer part = target.ReadPixels(2, 1, 3, 2, 4);
    // Rows 0 and 1 of this part are rows 1 and 2 of the target, one on each side of the colour
    // border.
    EXPECT_EQ(part.width, 3);
    EXPECT_TRUE(PixelNear(part, 0, 0, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(part, 0, 1, {0, 128, 255, 64}));
    // Later tests in the suite share the context and should not inherit this binding.
    RenderTarget::BindDefault();
}

TEST_F(RenderTargetTest, MultisamplingSmoothsEdges) {
    for (const int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        RenderTarget target(32, 32, {TextureFilter::Linear, samples});
        EXPECT_EQ(target.Samples(), samples);
        test::DrawTiltedBox(target);
        const PixelBuffer px = target.ReadPixels(0, 0, 32, 32, 1);
        int white = 0, partial = 0;
        for (uint8_t v : px.data) {
            white += v == 255;
            partial += v > 0 && v < 255;
        }
        EXPECT_GT(white, 100) << "the box is there";
        if (samples == 0) {
            EXPECT_EQ(partial, 0);
        } else {
            EXPECT_GT(partial, 20) << "its edges blend with the background";
        }
    }
}

// The two colour formats, with and without samples: what is drawn reaches the screen as drawn
// (an RGB8 target is the one whose samples resolve straight onto a screen without alpha).
TEST_F(RenderTargetTest, EveryFormatCopiesOntoTheScreen) {
    struct Case {
        TextureFormat format;
        int samples;
    };
    for (const Case& c : {Case{TextureFormat::RGBA8, 0}, Case{TextureFormat::RGBA8, 4}, Case{TextureFormat::RGB8, 0},
                          Case{TextureFormat::RGB8, 4}}) {
        SCOPED_TRACE(testing::Message() << Texture::Channels(c.format) << " channels, " << c.samples << " samples");
        RenderTarget target(16, 8, {TextureFilter::Nearest, c.samples, c.format});
        EXPECT_EQ(target.ColorTexture().Format(), c.format);
        EXPECT_EQ(target.Samples(), c.samples);
        target.Bind();
        ClearRows(16, 0, 4, {1, 0, 0, 1});
        ClearRows(16, 4, 8, {0.2f, 0.4f, 0.6f, 1});
        RenderTarget::BindDefault();
        glViewport(0, 0, test::kWindowSidePx, test::kWindowSidePx);
        ClearRows(test::kWindowSidePx, 0, test::kWindowSidePx, {0, 0, 0, 1});
        target.CopyTo(0);
        const PixelBuffer px = ReadFramebuffer(0, {0, 0, 16, 8}, 3);
        EXPECT_TRUE(PixelNear(px, 5, 1, {255, 0, 0, 255}));
        EXPECT_TRUE(PixelNear(px, 5, 6, {51, 102, 153, 255}));
        // The target's own pixels read the same.
        EXPECT_TRUE(PixelNear(target.ReadPixels(0, 0, 16, 8, 3), 12, 6, {51, 102, 153, 255}));
    }
    RenderTarget::BindDefault();
}

TEST_F(RenderTargetTest, BadRequestsThrowClearly) {
    RenderTarget target(8, 8);
    // Columns 4 to 11 run past a width of 8. The next two lines ask for an unsupported channel
    // count and for a target without width.
    EXPECT_THROW(target.ReadPixels(4, 4, 8, 1, 4), std::invalid_argument);
    EXPECT_THROW(target.ReadPixels(0, 0, 8, 8, 2), std::invalid_argument);
    EXPECT_THROW(RenderTarget(0, 8), std::invalid_argument);
    // The 1 by 1 image is well formed, so the path is the one thing that can fail, and the message
    // has to contain it.
    EXPECT_THAT([] { WritePng("/nonexistent-dir/x.png", PixelBuffer{1, 1, 3, {0, 0, 0}}); },
                ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr("/nonexistent-dir/x.png")));
}

TEST_F(RenderTargetTest, DefaultFramebufferIsReadableBeforeSwap) {
    RenderTarget::BindDefault();
    glViewport(0, 0, test::kWindowSidePx, test::kWindowSidePx);
    ClearRows(test::kWindowSidePx, 0, test::kWindowSidePx, {0.3f, 0.6f, 0.9f, 1});
    // Reading comes before any buffer swap, after which the back buffer's contents would be
    // undefined.
    const PixelBuffer px = ReadFramebuffer(0, {0, 0, test::kWindowSidePx, test::kWindowSidePx}, 3);
    EXPECT_TRUE(PixelNear(px, 10, 10, {77, 153, 230, 255}));
}

}  // namespace
}  // namespace sq
