#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SampleResolve.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace sq {
namespace {

class SampleResolveTest : public test::GlTest {};

constexpr int kSide = 32;

// A tilted box in an odd colour, so its edges hold every mix of box and background samples.
void DrawTiltedBox(RenderTarget& target) {
    test::DrawTiltedBox(target, {0.9f, 0.35f, 0.1f, 1.0f}, {0.2f, 0.6f, 1.0f, 1.0f});
}

// The same samples resolved by the driver's blit into a plain texture of the target's format.
PixelBuffer BlitResolved(const RenderTarget& target, TextureFormat format) {
    Texture plain(kSide, kSide, format, nullptr, TextureSettings{TextureFilter::Nearest, false, false});
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, plain.Id(), 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, kSide, kSide, 0, 0, kSide, kSide, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    PixelBuffer pixels = ReadFramebuffer(fbo, {0, 0, kSide, kSide}, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return pixels;
}

// The program's average is the driver's, byte for byte, in both colour formats: a picture
// resolved either way is the same picture.
TEST_F(SampleResolveTest, AveragesTheSamplesAsTheDriversBlitDoes) {
    ASSERT_TRUE(SampleResolve::Supported()) << "this context has multisample textures (GLES 3.1 and up)";
    for (const TextureFormat format : {TextureFormat::RGBA8, TextureFormat::RGB8}) {
        SCOPED_TRACE(Texture::Channels(format));
        RenderTarget target(kSide, kSide, {TextureFilter::Nearest, 4, format});
        ASSERT_EQ(target.Samples(), 4);
        DrawTiltedBox(target);
        const PixelBuffer ours = target.ReadPixels(0, 0, kSide, kSide, 4);
        const PixelBuffer blitted = BlitResolved(target, format);
        ASSERT_EQ(ours.data.size(), blitted.data.size());
        bool edgeSeen = false;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const glm::ivec4 a = test::PixelAt(ours, x, y);
                const glm::ivec4 b = test::PixelAt(blitted, x, y);
                ASSERT_EQ(a, b) << "at " << x << ", " << y;
                edgeSeen = edgeSeen || (a.r > 51 && a.r < 229);  // between background and box
            }
        }
        EXPECT_TRUE(edgeSeen) << "the box's edges are blended, or the comparison proves little";
    }
}

// A resolve in the middle of a frame leaves the drawing state as it found it: the UI and the
// next camera draw on with their own viewport, program and switches.
TEST_F(SampleResolveTest, LeavesTheDrawingStateAsItWas) {
    const Shader probe("probe", "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n",
                       "#version 300 es\nprecision mediump float;\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n");
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    RenderTarget target(kSide, kSide, {TextureFilter::Nearest, 4, TextureFormat::RGBA8});
    DrawTiltedBox(target);
    struct Case {
        const char* name;
        std::function<void()> resolve;
    };
    const std::vector<Case> cases = {{"Resolve", [&] { target.Resolve(); }},
                                     {"CopyTo", [&] { target.CopyTo(0); }}};
    const std::array<GLenum, 4> switches = {GL_SCISSOR_TEST, GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe.Use();
        glBindVertexArray(vao);
        glActiveTexture(GL_TEXTURE3);
        glViewport(1, 2, 3, 4);
        glDepthMask(GL_FALSE);
        for (const GLenum s : switches) glEnable(s);
        c.resolve();
        GLint program = 0, boundVao = 0, unit = 0;
        GLint viewport[4] = {};
        GLboolean depthMask = GL_TRUE;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundVao);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        EXPECT_EQ(static_cast<GLuint>(program), probe.Program());
        EXPECT_EQ(static_cast<GLuint>(boundVao), vao);
        EXPECT_EQ(unit, GL_TEXTURE3);
        EXPECT_EQ(glm::ivec4(viewport[0], viewport[1], viewport[2], viewport[3]), glm::ivec4(1, 2, 3, 4));
        EXPECT_EQ(depthMask, GL_FALSE);
        for (const GLenum s : switches) EXPECT_TRUE(glIsEnabled(s)) << "switch 0x" << std::hex << s;
        for (const GLenum s : switches) glDisable(s);
        glDepthMask(GL_TRUE);
        glActiveTexture(GL_TEXTURE0);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDeleteVertexArrays(1, &vao);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace sq
