#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/Texture.h"

namespace sq {
namespace {

using test::PixelNear;

class TextureTest : public test::GlTest {
protected:
    // Draws `texture` 1:1 into an opaque black target and reads it back.
    PixelBuffer Show(const Texture& texture) {
        RenderTarget target(texture.Width(), texture.Height());
        target.Bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        batch_.Begin({texture.Width(), texture.Height()});
        SpriteQuad s;
        s.SetRectPx({0, 0, texture.Width(), texture.Height()});
        s.texture = &texture;
        batch_.Draw(s);
        batch_.End();
        // The pixels have to be read while the target is still bound; the default target then
        // takes over before this local one is destroyed.
        PixelBuffer px = target.ReadPixels(0, 0, texture.Width(), texture.Height(), 3);
        RenderTarget::BindDefault();
        return px;
    }
    SpriteBatch batch_;
};

TEST_F(TextureTest, EveryFormatUploadsAndUpdatesInPlace) {
    struct Case {
        TextureFormat format;
        std::vector<uint8_t> texel;  // one pixel
        glm::ivec4 shown;            // over black
    };
    const Case cases[] = {
        {TextureFormat::RGBA8, {200, 100, 50, 255}, {200, 100, 50, 255}},
        {TextureFormat::RGB8, {10, 20, 30}, {10, 20, 30, 255}},
        {TextureFormat::R8, {128}, {128, 128, 128, 255}},  // coverage of a white tint
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Texture::Channels(c.format));
        // 3x2 is odd-sized on purpose: RGB and R8 rows are not 4-byte aligned.
        std::vector<uint8_t> pixels;
        // Six zeroed pixels all show as black, so only the texel patched afterwards can stand out.
        for (int i = 0; i < 6; ++i) pixels.insert(pixels.end(), c.texel.size(), 0);
        Texture texture(3, 2, c.format, pixels.data(), {TextureFilter::Nearest, false, false});
        // This writes the last texel of the second row. A wrong row stride would put it elsewhere,
        // which the two neighbour checks help to catch.
        texture.Update(2, 1, 1, 1, c.texel.data());
        const PixelBuffer px = Show(texture);
        EXPECT_TRUE(PixelNear(px, 2, 1, c.shown));
        EXPECT_TRUE(PixelNear(px, 1, 1, {0, 0, 0, 255}));
        EXPECT_TRUE(PixelNear(px, 2, 0, {0, 0, 0, 255}));
    }
}

TEST_F(TextureTest, MipmapsGetAFullChain) {
    const std::vector<uint8_t> pixels(16 * 4 * 4, 255);
    Texture texture(16, 4, TextureFormat::RGBA8, pixels.data(), {TextureFilter::Linear, true, true});
    // The GL query below reads the texture bound to the active unit, so it must be bound first.
    texture.Bind(0);
    GLint levels = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_LEVELS, &levels);
    EXPECT_EQ(levels, 5);  // 16, 8, 4, 2, 1
    EXPECT_TRUE(texture.HasMipmaps());
}

// Reads one mip level of an RGBA8 texture back through a framebuffer.
PixelBuffer ReadLevel(const Texture& texture, int level, int width, int height) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.Id(), level);
    PixelBuffer px{width, height, 4, std::vector<uint8_t>(static_cast<size_t>(width * height * 4))};
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return px;
}

TEST_F(TextureTest, SmallerMipLevelsAverageTheLevelAbove) {
    // 4x2: the left 2x2 block red and black, the right one white and blue (rows bottom first).
    const std::vector<uint8_t> pixels = {
        255, 0, 0, 255,  0, 0, 0, 255,  255, 255, 255, 255,  0, 0, 255, 255,
        255, 0, 0, 255,  0, 0, 0, 255,  255, 255, 255, 0,    0, 0, 255, 255,
    };
    Texture texture(4, 2, TextureFormat::RGBA8, pixels.data(), {TextureFilter::Linear, true, false});
    const PixelBuffer half = ReadLevel(texture, 1, 2, 1);
    EXPECT_TRUE(PixelNear(half, 0, 0, {128, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(half, 1, 0, {128, 128, 255, 191}));
    const PixelBuffer last = ReadLevel(texture, 2, 1, 1);
    EXPECT_TRUE(PixelNear(last, 0, 0, {128, 64, 128, 223}));
    // A whole new picture makes the chain again.
    const std::vector<uint8_t> white(4 * 2 * 4, 255);
    texture.Update(0, 0, 4, 2, white.data());
    EXPECT_TRUE(PixelNear(ReadLevel(texture, 2, 1, 1), 0, 0, {255, 255, 255, 255}));
}

TEST_F(TextureTest, BadSizesAndRegionsThrow) {
    const uint8_t texel[4] = {};
    EXPECT_THROW(Texture(0, 4, TextureFormat::RGBA8, nullptr), std::invalid_argument);
    EXPECT_THROW(Texture(4, 1 << 20, TextureFormat::RGBA8, nullptr), std::invalid_argument);
    // Null pixels are accepted when creating a texture, but not in Update.
    Texture texture(4, 4, TextureFormat::RGBA8, nullptr);
    // Column 3 plus width 2 reaches 5 in a texture 4 wide. The last line of the test shows that 3
    // plus 1 still fits.
    EXPECT_THROW(texture.Update(3, 3, 2, 1, texel), std::invalid_argument);
    EXPECT_THROW(texture.Update(-1, 0, 1, 1, texel), std::invalid_argument);
    EXPECT_THROW(texture.Update(0, 0, 1, 1, nullptr), std::invalid_argument);
    EXPECT_NO_THROW(texture.Update(3, 3, 1, 1, texel));
}

}  // namespace
}  // namespace sq
