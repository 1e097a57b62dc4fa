#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <ostream>

#include "platform/math/Math.h"
#include "platform/render/PixelBuffer.h"
#include "support/GlmPrint.h"
#include "support/HeadlessGl.h"

namespace sq {
class RenderTarget;
}

namespace sq::test {

inline constexpr const char* kQuicksandBold = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kMaterialIcons =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// Size of the shared headless window's default framebuffer.
inline constexpr int kWindowSidePx = 64;
// Readbacks differ from exact maths by rounding (0.3 reads as 76, not 77).
inline constexpr int kPixelTolerance = 1;

// One headless GL context per test suite, current for every test in it.
class GlTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    static std::unique_ptr<GlContext> context_;
};

// World to view of a camera at `eye` looking at `target` (the math layer's conventions).
inline glm::mat4 LookAt(const glm::vec3& eye, const glm::vec3& target,
                        const glm::vec3& up = {0, 1, 0}) {
    return ViewMatrix(eye, LookRotation(target - eye, up));
}

// 0xRRGGBB as a colour 0..1.
glm::vec3 Hex(unsigned int rgb);
// A colour 0..1 as the bytes GL writes for it.
glm::ivec4 ToBytes(const glm::vec4& color);
// The pixel at (x, y) as RGBA bytes (missing channels read 0, alpha 255).
glm::ivec4 PixelAt(const PixelBuffer& pixels, int x, int y);
// Passes when every channel is within `tolerance` of `expected`.
::testing::AssertionResult PixelNear(const PixelBuffer& pixels, int x, int y,
                                     const glm::ivec4& expected, int tolerance = kPixelTolerance);

// Draws an unlit box tilted 30 degrees about the view axis, filling the middle of `target`
// over a `clear` background: its edges hold every mix of box and background samples.
void DrawTiltedBox(RenderTarget& target, const glm::vec4& color = {1, 1, 1, 1},
                   const glm::vec4& clear = {0, 0, 0, 1});

}  // namespace sq::test
