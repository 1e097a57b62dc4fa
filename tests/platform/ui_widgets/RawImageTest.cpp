// Raw images: a CPU texture or a camera's render texture drawn as it is, a part of it picked by
// the uv rectangle, tinted by the colour.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <memory>

#include "WidgetTestSupport.h"
#include "support/HeadlessGl.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/WidgetRect.h"

namespace sq::test {
namespace {

// Allowed difference per channel between a drawn and an expected pixel, in bytes.
constexpr int kPixelTolerance = 2;
// What the screen is cleared to before each draw.
const glm::ivec4 kBackground(0, 0, 0, 255);

class RawImageTest : public WidgetFixture {
public:
    static void SetUpTestSuite() {
        context_ = test::OpenHeadlessGl(kScreenW, kScreenH);
    }
    static void TearDownTestSuite() { context_.reset(); }

protected:
    RawImageTest() {
        // Covers the whole canvas, so texture quarters land on screen quarters.
        SceneObject& o = MakeWidget(*canvas_, "View", Rect(0.f, 0.f, 1080.f, 1920.f));
        raw_ = o.AddComponent<RawImage>();
    }

    /// Clears the screen, draws the UI and reads the screen back.
    PixelBuffer Draw() {
        RenderTarget::BindDefault();
        glViewport(0, 0, kScreenW, kScreenH);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer_.Draw(scene());
        return ReadFramebuffer(0, glm::ivec4(0, 0, kScreenW, kScreenH), 4);
    }
    static glm::ivec4 Pixel(const PixelBuffer& p, int x, int y) {
        const uint8_t* px = p.At(x, y);
        return glm::ivec4(px[0], px[1], px[2], px[3]);
    }
    static ::testing::AssertionResult Near(const PixelBuffer& p, int x, int y, glm::ivec4 expected) {
        const glm::ivec4 got = Pixel(p, x, y);
        const glm::ivec4 d = glm::abs(got - expected);
        if (d.x <= kPixelTolerance && d.y <= kPixelTolerance && d.z <= kPixelTolerance && d.w <= kPixelTolerance) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.x << "," << got.y
                                             << "," << got.z << "," << got.w << ", expected " << expected.x << ","
                                             << expected.y << "," << expected.z << "," << expected.w;
    }
    /// A 2 x 2 texture: red bottom-left, green bottom-right, blue top-left, white top-right.
    static std::shared_ptr<Texture2D> Quarters() {
        auto t = std::make_shared<Texture2D>(2, 2, PixelFormat::RGBA8);
        const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        t->pixels().assign(px, px + 16);
        t->Apply();
        return t;
    }

    static std::unique_ptr<GlContext> context_;
    UiRenderer renderer_;
    RawImage* raw_ = nullptr;
};

std::unique_ptr<GlContext> RawImageTest::context_;

TEST_F(RawImageTest, ATextureIsDrawnAsItIsOverTheWidget) {
    raw_->SetTexture(Quarters());
    const PixelBuffer p = Draw();
    // Screen quarter centres sample texel centres.
    EXPECT_TRUE(Near(p, 135, 240, {255, 0, 0, 255}));
    EXPECT_TRUE(Near(p, 405, 240, {0, 255, 0, 255}));
    EXPECT_TRUE(Near(p, 135, 720, {0, 0, 255, 255}));
    EXPECT_TRUE(Near(p, 405, 720, {255, 255, 255, 255}));
    EXPECT_EQ(renderer_.lastStats().graphics, 1);
}

TEST_F(RawImageTest, TheUvRectPicksAPartAndTheColourTintsIt) {
    raw_->SetTexture(Quarters());
    raw_->uvRect = Rect(0.5f, 0.5f, 0.5f, 0.5f);  // the white texel's quarter
    raw_->color = Color(1.f, 0.f, 1.f, 1.f);
    const PixelBuffer p = Draw();
    EXPECT_TRUE(Near(p, 270, 480, {255, 0, 255, 255}));
}

TEST_F(RawImageTest, ARenderTextureShowsWhatWasDrawnIntoIt) {
    auto view = std::make_shared<RenderTexture>(64, 64);
    raw_->SetTexture(view);
    EXPECT_FALSE(raw_->texture2D()) << "one texture at a time";
    EXPECT_EQ(raw_->textureSize(), Int2(64, 64));
    // No camera has drawn into it yet: nothing to show.
    PixelBuffer p = Draw();
    EXPECT_TRUE(Near(p, 270, 480, kBackground));
    EXPECT_EQ(renderer_.lastStats().graphics, 0);

    view->target().Bind();  // as a camera would
    glClearColor(0.f, 1.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    p = Draw();
    EXPECT_TRUE(Near(p, 270, 480, {0, 255, 0, 255}));
}

TEST_F(RawImageTest, WithoutATextureItIsAPlainColour) {
    raw_->SetTexture(Quarters());
    raw_->ClearTexture();
    raw_->color = Color(0.f, 0.f, 1.f, 1.f);
    EXPECT_EQ(raw_->textureSize(), Int2(0));
    const PixelBuffer p = Draw();
    EXPECT_TRUE(Near(p, 10, 10, {0, 0, 255, 255}));
}

}  // namespace
}  // namespace sq::test
