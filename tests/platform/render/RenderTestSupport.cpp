#include "RenderTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/ext/matrix_transform.hpp>

#include "platform/render/GpuMesh.h"
#include "platform/render/MeshData.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer3D.h"

namespace sq::test {

// Static because the test framework creates a new fixture object for each test, while the context
// has to last for the whole suite.
std::unique_ptr<GlContext> GlTest::context_;

void GlTest::SetUpTestSuite() {
    context_ = OpenHeadlessGl(kWindowSidePx, kWindowSidePx);
}

// Released here so that the next suite starts without the old context.
void GlTest::TearDownTestSuite() { context_.reset(); }

glm::vec3 Hex(unsigned int rgb) {
    return glm::vec3((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF) / 255.0f;
}

glm::ivec4 ToBytes(const glm::vec4& color) {
    glm::ivec4 out;
    for (int i = 0; i < 4; ++i) {
        // Clamping first keeps overbright colours at 255; halves round up, so 0.5 becomes 128.
        out[i] = static_cast<int>(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

glm::ivec4 PixelAt(const PixelBuffer& pixels, int x, int y) {
    glm::ivec4 out(0, 0, 0, 255);
    const uint8_t* p = pixels.At(x, y);
    for (int c = 0; c < pixels.channels; ++c) out[c] = p[c];
    return out;
}

::testing::AssertionResult PixelNear(const PixelBuffer& pixels, int x, int y,
                                     const glm::ivec4& expected, int tolerance) {
    if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is outside "
                                             << pixels.width << "x" << pixels.height;
    }
    const glm::ivec4 actual = PixelAt(pixels, x, y);
    for (int c = 0; c < pixels.channels; ++c) {
        if (std::abs(actual[c] - expected[c]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is " << ::testing::PrintToString(actual)
                   << ", expected " << ::testing::PrintToString(expected) << " +-" << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

void DrawTiltedBox(RenderTarget& target, const glm::vec4& color, const glm::vec4& clear) {
    Renderer3D renderer;
    GpuMesh box(MeshData::Box({1, 1, 1}));
    DrawItem tilted;
    tilted.mesh = &box;
    tilted.model = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), {0, 0, 1});
    tilted.material.unlit = true;
    tilted.material.color = color;
    ViewParams view;
    view.view = LookAt({0, 0, -3}, {0, 0, 0}, {0, 1, 0});
    view.proj = PerspectiveLH(45.0f, 1.0f, 0.1f, 10.0f);
    view.target = &target;
    view.clear = clear;
    renderer.Draw(view, {}, {}, {}, {&tilted, 1});
}

}  // namespace sq::test
