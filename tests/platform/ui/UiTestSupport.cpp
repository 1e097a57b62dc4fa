#include "UiTestSupport.h"

#include <GLES3/gl3.h>

#include <cstdlib>

#include "platform/render/Screenshot.h"
#include "platform/ui/UiFonts.h"
#include "support/HeadlessGl.h"

namespace sq::test {

std::unique_ptr<GlContext> UiGlFixture::context_;

UiFixture::UiFixture() {
    Screen::SetSize(kScreenW, kScreenH);
    assets_ = std::make_unique<AssetRoot>(SQ_UI_TEST_ASSETS);
    UiAssets::SetRoot(assets_.get());
}

// UiAssets was given a raw pointer that assets_ owns. The destructor body runs before members are
// destroyed, so the pointer is cleared while the root still exists.
UiFixture::~UiFixture() { UiAssets::SetRoot(nullptr); }

SceneObject& UiFixture::MakeCanvas(const std::string& name, int sortingOrder, bool raycaster) {
    SceneObject& o = scene().CreateObject(name);
    WidgetRect* r = o.AddComponent<WidgetRect>();
    r->anchorMin = Vec2(0.f);
    r->anchorMax = Vec2(1.f);
    r->offsetMin = r->offsetMax = Vec2(0.f);
    Canvas* c = o.AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    if (raycaster) o.AddComponent<GraphicRaycaster>();
    return o;
}

SceneObject& UiFixture::MakeWidget(SceneObject& parent, const std::string& name, Rect rect) {
    SceneObject& o = scene().CreateObject(name, &parent);
    WidgetRect* r = o.AddComponent<WidgetRect>();
    // With both anchors on one point the offsets are simply the two corners: Rect(10, 20, 100, 50)
    // gives offsetMin (10, 20) and offsetMax (110, 70).
    r->anchorMin = r->anchorMax = Vec2(0.f);
    r->offsetMin = Vec2(rect.x, rect.y);
    r->offsetMax = Vec2(rect.x + rect.width, rect.y + rect.height);
    return o;
}

SceneObject& UiFixture::MakeImage(SceneObject& parent, const std::string& name, Rect rect, Color color) {
    SceneObject& o = MakeWidget(parent, name, rect);
    o.AddComponent<Image>()->color = color;
    return o;
}

Text& UiFixture::MakeText(SceneObject& parent, const std::string& name, Rect rect, const std::string& text,
                          float fontSize, TextAlign alignment) {
    SceneObject& o = MakeWidget(parent, name, rect);
    Text* t = o.AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = Color::FromHex(0x3B3A36);
    return *t;
}

void UiGlFixture::SetUpTestSuite() {
    context_ = OpenHeadlessGl(kScreenW, kScreenH);
}

// The pointer is static, so without this reset the context would live on until the process exits.
void UiGlFixture::TearDownTestSuite() { context_.reset(); }

PixelBuffer UiGlFixture::ReadScreen() { return ReadFramebuffer(0, glm::ivec4(0, 0, kScreenW, kScreenH), 4); }

void UiGlFixture::ClearScreen(const Color& c) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear ignores the viewport; it is set here for the drawing that follows.
    glViewport(0, 0, kScreenW, kScreenH);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

glm::ivec4 PixelAt(const PixelBuffer& pixels, int x, int y) {
    // Alpha starts at 255, so a buffer with three channels reads as opaque. The coordinates must
    // lie inside the buffer.
    glm::ivec4 out(0, 0, 0, 255);
    const uint8_t* p = pixels.At(x, y);
    for (int c = 0; c < pixels.channels; ++c) out[c] = p[c];
    return out;
}

glm::ivec4 Bytes(const Color& c) {
    // Clamping comes before scaling, so 1.2 gives 255, and 0.5 becomes 127.5 and rounds up to 128.
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return glm::ivec4(b(c.r), b(c.g), b(c.b), b(c.a));
}

::testing::AssertionResult PixelNear(const PixelBuffer& pixels, int x, int y, const glm::ivec4& expected,
                                     int tolerance) {
    if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) {
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is off the screen";
    }
    const glm::ivec4 got = PixelAt(pixels, x, y);
    // Alpha is not compared, and a difference equal to the tolerance still passes.
    for (int c = 0; c < 3; ++c) {
        if (std::abs(got[c] - expected[c]) > tolerance) {
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << got.r << ", "
                                                 << got.g << ", " << got.b << "), expected (" << expected.r
                                                 << ", " << expected.g << ", " << expected.b << ") +-"
                                                 << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

int CountDark(const PixelBuffer& pixels, const glm::ivec4& rect, int threshold) {
    int n = 0;
    // Here z and w are the width and height. The rectangle is clipped to the buffer, so parts off
    // the screen count nothing and an empty overlap returns 0.
    for (int y = std::max(0, rect.y); y < std::min(pixels.height, rect.y + rect.w); ++y) {
        for (int x = std::max(0, rect.x); x < std::min(pixels.width, rect.x + rect.z); ++x) {
            if (pixels.At(x, y)[0] < threshold) ++n;
        }
    }
    return n;
}

}  // namespace sq::test
