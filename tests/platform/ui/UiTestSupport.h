#pragma once
// Shared by the UI tests: a scene with the game's fonts reachable, canvases and widgets made in
// one line, and a headless GL context with pixel readback for the drawing tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/assets/AssetRoot.h"
#include "platform/core/Screen.h"
#include "platform/render/PixelBuffer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/WidgetRect.h"
#include "support/HeadlessGl.h"
#include "support/SceneFixture.h"

namespace sq::test {

/// The phone's portrait screen the game is designed for, pixels.
inline constexpr int kScreenW = 540;
inline constexpr int kScreenH = 960;

/// A scene on a 540 x 960 screen whose UI loads from the tests' asset folder.
class UiFixture : public SceneFixture {
protected:
    UiFixture();
    ~UiFixture() override;

    /// A 1080 x 1920 canvas (with a raycaster unless told otherwise) at the root.
    SceneObject& MakeCanvas(const std::string& name, int sortingOrder = 0, bool raycaster = true);
    /// A widget under `parent` anchored at its parent's bottom-left: `rect` is x, y, w, h in
    /// canvas units, the pivot in the middle.
    SceneObject& MakeWidget(SceneObject& parent, const std::string& name, Rect rect);
    /// A widget with an Image of a colour.
    SceneObject& MakeImage(SceneObject& parent, const std::string& name, Rect rect, Color color);
    /// A widget with a Text.
    Text& MakeText(SceneObject& parent, const std::string& name, Rect rect, const std::string& text,
                   float fontSize, TextAlign alignment = TextAlign::MiddleCenter);

    std::unique_ptr<AssetRoot> assets_;
};

/// UiFixture with one headless GL context shared by the whole suite, its default framebuffer
/// the size of the screen.
class UiGlFixture : public UiFixture {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    /// The default framebuffer's pixels (RGBA, row 0 at the bottom).
    static PixelBuffer ReadScreen();
    /// Clears the default framebuffer to a colour.
    static void ClearScreen(const Color& c);
    static std::unique_ptr<GlContext> context_;
};

/// The pixel at (x, y) from the bottom-left as RGBA bytes.
glm::ivec4 PixelAt(const PixelBuffer& pixels, int x, int y);
/// A colour 0..1 as the bytes GL writes for it.
glm::ivec4 Bytes(const Color& c);
/// Passes when each channel of the pixel is within `tolerance` of `expected`.
::testing::AssertionResult PixelNear(const PixelBuffer& pixels, int x, int y, const glm::ivec4& expected,
                                     int tolerance = 2);
/// Pixels in a rectangle (x, y, w, h) whose red channel is below `threshold` (dark ink).
int CountDark(const PixelBuffer& pixels, const glm::ivec4& rect, int threshold = 128);

}  // namespace sq::test
