#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <GLES3/gl3.h>

#include <cstdlib>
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
    // With alpha the screen's multisampled target has the render textures' format, so their
    // views share the driver's programs.
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    EXPECT_EQ(alphaBits, 8);
    EXPECT_EQ(context.MsaaSamples(), settings.msaaSamples) << "llvmpipe offers 4x";
    context.Swap();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GlContext, RejectsBadSizesBeforeTouchingSdl) {
    struct Case {
        int width, height;
    };
    // The cases are a zero width, a negative height and a width that is too large. The message
    // must repeat the size as given, for example "0x100".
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
    // Without this, later contexts in the same process would also be sent to the dummy driver.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a failed context must not leave video running";
}

// Without a display and without --headless, SDL would fall back to its offscreen driver and the
// game would play on unseen: the context says so instead, pointing at --headless.
TEST(GlContext, NoDisplayWithoutHeadlessSaysSo) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "this machine has a display";
    const char* env = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = env ? env : "";
    unsetenv("SDL_VIDEODRIVER");  // nothing asks for a driver: SDL picks what it can
    GlContextSettings settings;
    try {
        GlContext context(settings);
        // Some driver with a real screen opened (a console's KMS, say): that is a window to see.
        EXPECT_NE(context.VideoDriver(), "offscreen");
        EXPECT_NE(context.VideoDriver(), "dummy");
    } catch (const std::runtime_error& e) {
        const std::string msg = e.what();
        if (msg.find("cannot start SDL video") == std::string::npos) {  // no driver at all is fine too
            EXPECT_THAT(msg, HasSubstr("no display"));
            EXPECT_THAT(msg, HasSubstr("--headless"));
        }
    }
    if (env) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a refused context must not leave video running";
}

}  // namespace
}  // namespace sq
