// Drawing the UI: pixels read back from a headless frame, and a sample HUD written as a picture.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <filesystem>
#include <memory>

#include "UiTestSupport.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiRenderer.h"

namespace sq::test {
namespace {

const Color kBackground(0.2f, 0.3f, 0.4f, 1.f);
const Color kCoral = Color::FromHex(0xFF7A59);
const Color kPanel = Color::FromHex(0xFFF8EC);
const Color kInk = Color::FromHex(0x3B3A36);
const glm::ivec4 kBg = Bytes(kBackground);

class UiRendererTest : public UiGlFixture {
protected:
    UiRendererTest() : renderer_(scene().GetOrAddSystem<UiRenderer>()) {}

    PixelBuffer Frame() {
        ClearScreen(kBackground);
        renderer_.Draw(scene());
        return ReadScreen();
    }
    /// A texture of 2 x 2 pixels: bottom row red, green; top row blue, white.
    static std::shared_ptr<Texture2D> Quadrants() {
        auto t = std::make_shared<Texture2D>(2, 2, PixelFormat::RGBA8);
        t->pixels() = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        t->Apply();
        return t;
    }

    UiRenderer& renderer_;
};

TEST_F(UiRendererTest, RoundedButtonRingAndLabel) {
    SceneObject& canvas = MakeCanvas("Canvas");
    // Canvas units are half a pixel on this screen.
    Image* button = MakeImage(canvas, "Button", Rect(100, 100, 400, 200), kCoral).GetComponent<Image>();
    button->cornerRadius = 60;
    Image* ring = MakeImage(canvas, "Ring", Rect(600, 100, 300, 300), kColorWhite).GetComponent<Image>();
    ring->cornerRadius = 150;
    ring->ringWidth = 20;
    SceneObject& panel = MakeImage(canvas, "Panel", Rect(100, 500, 880, 200), kPanel);
    Text& label = MakeText(panel, "Label", Rect(0, 0, 880, 200), "Snap!", 80);
    label.color = kInk;

    const PixelBuffer px = Frame();
    // The button: filled in the middle and along its straight edges, its corners rounded off.
    EXPECT_TRUE(PixelNear(px, 150, 100, Bytes(kCoral)));
    EXPECT_TRUE(PixelNear(px, 150, 51, Bytes(kCoral)));
    EXPECT_TRUE(PixelNear(px, 150, 48, kBg));
    EXPECT_TRUE(PixelNear(px, 51, 51, kBg));
    EXPECT_TRUE(PixelNear(px, 248, 148, kBg));
    EXPECT_TRUE(PixelNear(px, 62, 62, Bytes(kCoral)));  // inside the corner's arc
    // The ring: a 10 px band inside a circle of radius 75 px around (375, 125).
    EXPECT_TRUE(PixelNear(px, 375, 125, kBg));
    EXPECT_TRUE(PixelNear(px, 375, 125 + 70, Bytes(kColorWhite)));
    EXPECT_TRUE(PixelNear(px, 375 - 70, 125, Bytes(kColorWhite)));
    EXPECT_TRUE(PixelNear(px, 375, 125 + 60, kBg));
    EXPECT_TRUE(PixelNear(px, 375, 125 + 80, kBg));
    EXPECT_TRUE(PixelNear(px, 375 + 53, 125 + 53, kBg));  // the ring's box corner stays empty
    // The label: ink in the middle of the panel only, the panel around it.
    EXPECT_TRUE(PixelNear(px, 60, 300, Bytes(kPanel)));
    EXPECT_GT(CountDark(px, {200, 260, 140, 80}), 150);
    EXPECT_EQ(CountDark(px, {50, 250, 150, 100}), 0);
    EXPECT_EQ(CountDark(px, {345, 250, 145, 100}), 0);
    EXPECT_EQ(renderer_.lastStats().graphics, 4);
}

TEST_F(UiRendererTest, SpritesKeepTheirOrientationAndAspect) {
    SceneObject& canvas = MakeCanvas("Canvas");
    Image* made = MakeImage(canvas, "Made", Rect(100, 1000, 200, 200), kColorWhite).GetComponent<Image>();
    made->sprite = Sprite::Create(Quadrants(), Rect(0, 0, 2, 2));
    // The same picture as a file (stored top row first: blue, white).
    std::filesystem::create_directories(std::string(SQ_UI_TEST_ASSETS) + "/pictures");
    PixelBuffer file{2, 2, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    WritePng(std::string(SQ_UI_TEST_ASSETS) + "/pictures/quadrants.png", file);
    Image* loaded = MakeImage(canvas, "Loaded", Rect(400, 1000, 200, 200), kColorWhite).GetComponent<Image>();
    loaded->sprite = Sprite::Load("pictures/quadrants.png");
    EXPECT_EQ(Sprite::Load("pictures/quadrants.png"), loaded->sprite);  // shared while in use
    // A wide sprite kept in proportion: half as tall as its square box, centred.
    Image* wide = MakeImage(canvas, "Wide", Rect(700, 1000, 200, 200), kColorWhite).GetComponent<Image>();
    wide->sprite = Sprite::Create(Quadrants(), Rect(0, 1, 2, 1));
    wide->preserveAspect = true;
    // A tinted single texel.
    Image* green = MakeImage(canvas, "Green", Rect(100, 1300, 100, 100), Color(1, 1, 1, 0.5f)).GetComponent<Image>();
    green->sprite = Sprite::Create(Quadrants(), Rect(1, 0, 1, 1));

    const PixelBuffer px = Frame();
    // Sampled between each texel's centre and the picture's edge, where filtering keeps it pure.
    for (int x0 : {50, 200}) {
        EXPECT_TRUE(PixelNear(px, x0 + 10, 510, glm::ivec4(255, 0, 0, 255))) << x0;
        EXPECT_TRUE(PixelNear(px, x0 + 90, 510, glm::ivec4(0, 255, 0, 255))) << x0;
        EXPECT_TRUE(PixelNear(px, x0 + 10, 590, glm::ivec4(0, 0, 255, 255))) << x0;
        EXPECT_TRUE(PixelNear(px, x0 + 90, 590, glm::ivec4(255, 255, 255, 255))) << x0;
    }
    EXPECT_TRUE(PixelNear(px, 362, 550, glm::ivec4(0, 0, 255, 255)));  // (350..450, 525..575)
    EXPECT_TRUE(PixelNear(px, 400, 520, kBg));
    EXPECT_TRUE(PixelNear(px, 400, 580, kBg));
    EXPECT_TRUE(PixelNear(px, 75, 675, glm::ivec4(Bytes(kBackground)) / 2 + glm::ivec4(0, 128, 0, 0), 3));
}

TEST_F(UiRendererTest, WidgetsTurnAndScaleAboutTheirPivotWithTheirChildren) {
    SceneObject& canvas = MakeCanvas("Canvas");
    // A bar (200..400, 400..420 px) turned a quarter about its centre (300, 410).
    SceneObject& bar = MakeImage(canvas, "Bar", Rect(400, 800, 400, 40), kCoral);
    bar.transform().SetLocalEulerAngles(Vec3(0, 0, 90));
    // A panel (50..250, 600..800 px) at half size with a child filling its right half.
    SceneObject& panel = MakeImage(canvas, "Panel", Rect(100, 1200, 400, 400), kPanel);
    MakeImage(panel, "Half", Rect(200, 0, 200, 400), kInk);
    panel.transform().SetLocalScale(Vec3(0.5f, 0.5f, 1));
    // Mirrored: a half turn about y shows the picture's right side on the left.
    SceneObject& mirror = MakeImage(canvas, "Mirror", Rect(600, 1200, 200, 200), kColorWhite);
    mirror.GetComponent<Image>()->sprite = Sprite::Create(Quadrants(), Rect(0, 0, 2, 2));
    mirror.transform().SetLocalEulerAngles(Vec3(0, 180, 0));

    const PixelBuffer px = Frame();
    EXPECT_TRUE(PixelNear(px, 300, 490, Bytes(kCoral)));
    EXPECT_TRUE(PixelNear(px, 300, 330, Bytes(kCoral)));
    EXPECT_TRUE(PixelNear(px, 380, 410, kBg));
    EXPECT_TRUE(PixelNear(px, 220, 410, kBg));
    // Half size about the centre (150, 700): 100..200 x 650..750, the child on 150..200.
    EXPECT_TRUE(PixelNear(px, 125, 700, Bytes(kPanel)));
    EXPECT_TRUE(PixelNear(px, 175, 700, Bytes(kInk)));
    EXPECT_TRUE(PixelNear(px, 225, 700, kBg));
    EXPECT_TRUE(PixelNear(px, 75, 700, kBg));
    EXPECT_TRUE(PixelNear(px, 150, 760, kBg));
    // 300..400 x 600..700: red now bottom-right, green bottom-left.
    EXPECT_TRUE(PixelNear(px, 390, 610, glm::ivec4(255, 0, 0, 255)));
    EXPECT_TRUE(PixelNear(px, 310, 610, glm::ivec4(0, 255, 0, 255)));
}

TEST_F(UiRendererTest, CanvasesBySortingOrderChildrenOverParentsAlphaBlended) {
    SceneObject& first = MakeCanvas("First", 1);
    SceneObject& second = MakeCanvas("Second", 0);
    MakeImage(first, "Red", Rect(0, 0, 200, 200), kColorRed);
    MakeImage(second, "Green", Rect(0, 0, 200, 200), kColorGreen);
    SceneObject& parent = MakeImage(second, "Blue", Rect(400, 0, 200, 200), kColorBlue);
    MakeImage(parent, "Yellow", Rect(0, 0, 100, 100), Color(1, 1, 0, 1));
    MakeImage(second, "Veil", Rect(800, 0, 200, 200), Color(1, 1, 1, 0.5f));
    SceneObject& off = MakeImage(second, "Off", Rect(0, 400, 200, 200), kColorRed);
    off.SetActive(false);
    MakeImage(second, "Disabled", Rect(400, 400, 200, 200), kColorRed).GetComponent<Image>()->SetEnabled(false);
    MakeImage(second, "Clear", Rect(800, 400, 200, 200), Color(1, 0, 0, 0));

    const PixelBuffer px = Frame();
    EXPECT_TRUE(PixelNear(px, 50, 50, glm::ivec4(255, 0, 0, 255)));    // order 1 above order 0
    EXPECT_TRUE(PixelNear(px, 225, 25, glm::ivec4(255, 255, 0, 255)));  // child above parent
    EXPECT_TRUE(PixelNear(px, 275, 75, glm::ivec4(0, 0, 255, 255)));
    EXPECT_TRUE(PixelNear(px, 450, 50, (kBg + glm::ivec4(255)) / 2, 2));  // half white over the background
    for (int x : {50, 250, 450}) EXPECT_TRUE(PixelNear(px, x, 250, kBg)) << x;
    EXPECT_EQ(renderer_.lastStats().graphics, 5);
    EXPECT_EQ(renderer_.lastStats().canvases, 2);
    // A hidden canvas draws nothing.
    first.SetActive(false);
    EXPECT_TRUE(PixelNear(Frame(), 50, 50, glm::ivec4(0, 255, 0, 255)));
}

TEST_F(UiRendererTest, HiddenTypewriterTextDrawsNothingWhereItWillAppear) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& panel = MakeImage(canvas, "Panel", Rect(0, 0, 1080, 400), kPanel);
    Text& full = MakeText(panel, "Full", Rect(40, 200, 1000, 200), "abcd", 80, TextAlign::MiddleLeft);
    MakeText(panel, "Typed", Rect(40, 0, 1000, 200), "ab<color=#00000000>cd</color>", 80, TextAlign::MiddleLeft);
    const PixelBuffer px = Frame();
    // Screen rows 100..200 hold "abcd", rows 0..100 hold "ab" and a hidden "cd".
    const float ab = UiFonts::PreferredSize("ab", full.font, 80, 1.f, 0.f, 0.5f).x * 0.5f;
    const int split = 20 + static_cast<int>(ab);
    EXPECT_EQ(CountDark(px, {0, 100, split, 100}), CountDark(px, {0, 0, split, 100}));
    EXPECT_GT(CountDark(px, {split, 100, 200, 100}), 100);
    EXPECT_EQ(CountDark(px, {split, 0, 540 - split, 100}), 0);
    EXPECT_GT(CountDark(px, {0, 0, split, 100}), 100);
}

TEST_F(UiRendererTest, OneFontAndPlainShapesShareADrawCall) {
    SceneObject& canvas = MakeCanvas("Canvas");
    for (int i = 0; i < 20; ++i) {
        const float y = 40.f + 90.f * static_cast<float>(i);
        Image* card = MakeImage(canvas, "Card", Rect(40, y, 500, 80), kPanel).GetComponent<Image>();
        card->cornerRadius = 20;
        MakeText(canvas, "Label", Rect(60, y, 460, 80), "Line " + std::to_string(i), 40);
    }
    Frame();
    EXPECT_EQ(renderer_.lastStats().drawCalls, 1);
    EXPECT_EQ(renderer_.lastStats().graphics, 40);
    // One picture also fits the same call; a second, different one needs another.
    MakeImage(canvas, "Picture", Rect(600, 40, 100, 100), kColorWhite).GetComponent<Image>()->sprite =
        Sprite::Create(Quadrants(), Rect(0, 0, 2, 2));
    Frame();
    EXPECT_EQ(renderer_.lastStats().drawCalls, 1);
    MakeImage(canvas, "Other", Rect(800, 40, 100, 100), kColorWhite).GetComponent<Image>()->sprite =
        Sprite::Create(Quadrants(), Rect(0, 0, 2, 2));
    Frame();
    EXPECT_EQ(renderer_.lastStats().drawCalls, 2);
}

TEST_F(UiRendererTest, WidgetThatCannotBeDrawnLogsOnceAndTheRestIsDrawn) {
    SceneObject& canvas = MakeCanvas("Canvas");
    MakeText(canvas, "Serif", Rect(0, 0, 400, 100), "hello", 40).font = "serif";
    MakeImage(canvas, "Fine", Rect(600, 0, 200, 200), kCoral);
    Frame();
    const PixelBuffer px = Frame();
    EXPECT_TRUE(PixelNear(px, 350, 50, Bytes(kCoral)));
    EXPECT_EQ(Errors("Serif"), 1) << LogText();
}

TEST_F(UiRendererTest, InstalledRendererDrawsAfterTheCameras) {
    SceneObject& canvas = MakeCanvas("Canvas");
    MakeImage(canvas, "Fine", Rect(0, 0, 200, 200), kCoral);
    scene().GetOrAddSystem<RenderSystem>().EnableGl(kScreenW, kScreenH);
    EXPECT_EQ(&UiRenderer::Install(scene()), &renderer_);
    ClearScreen(kBackground);
    StepFrames(1);
    const PixelBuffer px = ReadScreen();
    EXPECT_TRUE(PixelNear(px, 50, 50, Bytes(kCoral)));
    EXPECT_TRUE(PixelNear(px, 150, 150, glm::ivec4(0, 0, 0, 255)));  // the render system's black
    EXPECT_EQ(renderer_.lastStats().graphics, 1);
}

}  // namespace
}  // namespace sq::test
