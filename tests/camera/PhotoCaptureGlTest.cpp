// The captured picture and its crop show what the photo camera saw (real GL, offscreen).
#include <gtest/gtest.h>

#include <memory>

#include "camera/PhotoFixture.h"
#include "support/HeadlessGl.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"

namespace sq {
namespace {

class PhotoCaptureGlTest : public test::PhotoFixture {
protected:
    static void SetUpTestSuite() {
        gl_ = test::OpenHeadlessGl(kScreenWidth, kScreenHeight);
    }
    static void TearDownTestSuite() { gl_.reset(); }

    void StartRendering() {
        const auto fb = gl_->DrawableSizePx();
        scene().GetOrAddSystem<RenderSystem>().EnableGl(fb.x, fb.y);
    }
    /// RGBA of a pixel of a CPU texture (alpha 255 for RGB).
    static glm::ivec4 Pixel(const Texture2D& t, int x, int y) {
        const auto px = t.GetPixelsRGBA(x, y, 1, 1);
        return glm::ivec4(px[0], px[1], px[2], px[3]);
    }

    static inline std::unique_ptr<GlContext> gl_;
};

TEST_F(PhotoCaptureGlTest, CropShowsTheObjectCentredInView) {
    // A red box 3 units in front of the photo camera, on its solid blue background: about 185
    // pixels of the 360 x 640 picture across, so it fills the middle of the 300 x 300 crop and
    // leaves the crop's corners blue.
    Load("", R"(, {"name": "Red Box", "position": [0, 1, -2], "components": [
        {"type": "MeshRenderer", "fields": {"shape": "box", "shapeColor": [1, 0, 0, 1]}}]})");
    StartRendering();
    StepFrames(2);
    Raise();
    Shutter();
    StepSeconds(kCaptureAt);
    ASSERT_NE(photo().spriteTexture(), nullptr);
    const Texture2D& full = *photo().spriteLoad()->texture();
    const Texture2D& crop = *photo().spriteTexture();
    ASSERT_EQ(crop.width(), 300);

    for (const auto& [x, y] : {std::pair{150, 150}, std::pair{120, 130}, std::pair{180, 170}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        const glm::ivec4 p = Pixel(crop, x, y);
        EXPECT_GT(p.r, 100);
        EXPECT_LT(p.b, p.r / 2);
        EXPECT_EQ(p.a, 255);
    }
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{299, 0}, std::pair{0, 299}, std::pair{299, 299}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_EQ(Pixel(crop, x, y), glm::ivec4(0, 0, 255, 255));
    }
    // The crop is the picture's centred block: (30, 170) of the picture is the crop's (0, 0).
    EXPECT_EQ(Pixel(crop, 0, 0), Pixel(full, 30, 170));
    EXPECT_EQ(Pixel(crop, 150, 150), Pixel(full, 180, 320));
    EXPECT_EQ(Pixel(full, 0, 0), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace sq
