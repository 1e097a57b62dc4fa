#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <GLES3/gl3.h>

#include <stdexcept>
#include <string>

#include "RenderTestSupport.h"
#include "platform/render/GlContext.h"

namespace sq {
namespace {

using ::testing::HasSubstr;

TEST(GlContext, HeadlessContextIsGles3WithDepthAtTheAskedSize) {
    GlContextSettings settings;
    settings.widthPx = 90;
    settings.heightPx = 160;
    settings.headless = true;
    settings.msaaSamples = 4;
    GlContext context(settings);
    EXPECT_TRUE(context.Headless());
    EXPECT_EQ(context.VideoDriver(), "offscreen");
    EXPECT_EQ(context.GlVersion().rfind("OpenGL ES 3", 0), 0u) << context.GlVersion();
    EXPECT_EQ(context.DrawableSizePx(), glm::ivec2(90, 160));
    GLint depthBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    EXPECT_GE(depthBits, 24);
    EXPECT_EQ(context.MsaaSamples(), settings.msaaSamples) << "llvmpipe offers 4x";
    context.Swap();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GlContext, RejectsBadSizesBeforeTouchingSdl) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{0, 100}, Case{100, -1}, Case{20000, 10}}) {
        GlContextSettings settings;
        settings.widthPx = c.width;
        settings.heightPx = c.height;
        settings.headless = true;
        try {
            GlContext context(settings);
            ADD_FAILURE() << c.width << "x" << c.height << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::to_string(c.width) + "x" + std::to_string(c.height)));
            EXPECT_THAT(e.what(), HasSubstr("invalid"));
        }
    }
}

TEST(GlContext, DriverWithoutGlGivesAClearError) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    GlContextSettings settings;  // a window, so our headless override stays out of the way
    try {
        GlContext context(settings);
        ADD_FAILURE() << "a GL context was made on the dummy driver";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("GlContext"));
        EXPECT_THAT(e.what(), HasSubstr("'dummy'"));
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a failed context must not leave video running";
}

}  // namespace
}  // namespace sq
