// A sample HUD over a painted meadow, drawn headless and written to ui_sample_hud.png next to
// the test binary: the quest card, the shutter, the camera button and a speech bubble.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRenderer.h"

namespace sq::test {
namespace {

// The palette of the game's art direction.
const Color kSkyTop = Color::FromHex(0x7EC8E3);
const Color kHorizon = Color::FromHex(0xF6E7C8);
const Color kGrassLight = Color::FromHex(0x9CCB86);
const Color kGrassDark = Color::FromHex(0x6FA86A);
const Color kPath = Color::FromHex(0xE3C79A);
const Color kLeaves = Color::FromHex(0x4F9D69);
const Color kLeavesLight = Color::FromHex(0x77B769);
const Color kWood = Color::FromHex(0xA9744F);
const Color kBlue = Color::FromHex(0x5B8FD9);
const Color kYellow = Color::FromHex(0xF2B84B);
const Color kRed = Color::FromHex(0xE86F5A);
const Color kSkin = Color::FromHex(0xF1C7A5);
const Color kPanel = Color::FromHex(0xFFF8EC);
const Color kInk = Color::FromHex(0x3B3A36);
// The bubble's line spells this colour again as the tag FF7A59, so change both together.
const Color kCoral = Color::FromHex(0xFF7A59);

/// A small CPU canvas for painting stand-in pictures (the 3D view, a photo).
class Painter {
public:
    Painter(int w, int h) : texture_(std::make_shared<Texture2D>(w, h, PixelFormat::RGBA8, true)) {}

    void Plot(int x, int y, const Color& c, float coverage = 1.f) {
        // Signed coordinates are tested before the index is formed, so shapes may run past the
        // picture's border and lose only what lies outside.
        if (x < 0 || y < 0 || x >= texture_->width() || y >= texture_->height() || coverage <= 0.f) return;
        // Row 0 is the bottom row, four bytes to a pixel: in a picture 160 wide, pixel (2, 1)
        // starts at byte (160 + 2) * 4 = 648.
        uint8_t* p = &texture_->pixels()[(static_cast<size_t>(y) * texture_->width() + x) * 4];
        // Coverage and the colour's own alpha multiply into one blend weight. Black at alpha 0.18
        // and full coverage turns a byte of 200 into 200 * 0.82 = 164.
        const float a = std::clamp(coverage, 0.f, 1.f) * c.a;
        const float rgb[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround(p[i] * (1.f - a) + rgb[i] * 255.f * a));
        // The picture stays opaque however faint the stroke was; only the colour bytes are
        // blended.
        p[3] = 255;
    }
    /// Vertical gradient from `bottom` at row y0 to `top` at row y1 (clamped beyond).
    void Gradient(const Color& bottom, const Color& top, float y0, float y1) {
        for (int y = 0; y < texture_->height(); ++y) {
            // y1 must differ from y0. With rows 40 to 160, as in the photo, row 100 gives 60 /
            // 120, an even mix.
            const Color c = Lerp(bottom, top, (static_cast<float>(y) - y0) / (y1 - y0));
            for (int x = 0; x < texture_->width(); ++x) Plot(x, y, c);
        }
    }
    /// Everything below a height function.
    template <class F>
    void Below(const Color& c, F height) {
        for (int x = 0; x < texture_->width(); ++x) {
            const float h = height(static_cast<float>(x));
            // The surface row gets the fractional part of the height as coverage: at h = 46.25
            // rows 0 to 45 are full, row 46 a quarter and row 47 untouched.
            for (int y = 0; y < texture_->height(); ++y) Plot(x, y, c, std::clamp(h - static_cast<float>(y), 0.f, 1.f));
        }
    }
    void Disc(float cx, float cy, float r, const Color& c) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y) {
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                // Distance is taken from the pixel's centre, hence the half added to x and y.
                const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                // The rim fades over one pixel: with r = 46, coverage is 1 at distance 45.5, a
                // half at 46 and 0 at 46.5. Plot clamps what falls outside that range.
                Plot(x, y, c, r - d + 0.5f);
            }
        }
    }
    /// An ellipse (squashed disc), for shadows and bodies.
    void Ellipse(float cx, float cy, float rx, float ry, const Color& c) {
        for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y) {
            for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
                const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
                const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
                // The root is 1 on the rim, whatever the radii, so the difference is scaled by the
                // smaller radius to get roughly pixels. The fade is one pixel wide across the
                // short axis and wider along the long one: about 46 / 12, nearly 4 pixels, for the
                // girl's shadow. Both radii must be above zero.
                Plot(x, y, c, (1.f - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry) + 0.5f);
            }
        }
    }
    // Edges are truncated to whole pixels and not smoothed, and the upper ones are exclusive:
    // 64.48 to 75.52 fills columns 64 to 74.
    void Box(float x0, float y0, float x1, float y1, const Color& c) {
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) Plot(x, y, c);
        }
    }
    // Call this after the last stroke: Plot writes straight into the texture's pixels, and Apply
    // runs here before the sprite is made over the whole picture.
    std::shared_ptr<Sprite> Done() {
        texture_->Apply();
        return Sprite::Create(texture_, Rect(0, 0, static_cast<float>(texture_->width()),
                                             static_cast<float>(texture_->height())));
    }

private:
    std::shared_ptr<Texture2D> texture_;
};

// The foot of the trunk stands at (x, ground) and all else scales with size. The crown is painted
// after the trunk to hide its top: for ground 520 and size 46 the trunk ends near row 570, while
// the crown starts near 554.
void Tree(Painter& p, float x, float ground, float size) {
    p.Ellipse(x, ground, size * 0.9f, size * 0.22f, Color(0, 0, 0, 0.18f));
    p.Box(x - size * 0.12f, ground, x + size * 0.12f, ground + size * 1.1f, kWood);
    p.Disc(x, ground + size * 1.5f, size * 0.75f, kLeaves);
    p.Disc(x - size * 0.3f, ground + size * 1.75f, size * 0.45f, kLeavesLight);
}

// (x, y) is the body's centre and s its radius. Every part is a multiple of s, so the same bird
// serves at 14 px in the meadow and at 32 px in the photo.
void Bird(Painter& p, float x, float y, float s) {
    p.Ellipse(x, y - s * 1.2f, s * 0.9f, s * 0.25f, Color(0, 0, 0, 0.15f));
    p.Disc(x, y, s, kBlue);
    p.Disc(x + s * 0.55f, y + s * 0.7f, s * 0.55f, kBlue);
    p.Disc(x + s * 0.75f, y + s * 0.8f, s * 0.12f, kInk);
    p.Ellipse(x + s * 1.15f, y + s * 0.6f, s * 0.25f, s * 0.12f, kYellow);
    p.Ellipse(x - s * 0.3f, y + s * 0.1f, s * 0.5f, s * 0.3f, Color::FromHex(0x4A7BC4));
}

// A stand-in for the 3D meadow behind the UI.
std::shared_ptr<Sprite> Meadow() {
    // Painted back to front, since each stroke covers the ones before it. The positions are fixed
    // numbers for a 540 x 960 screen.
    Painter p(kScreenW, kScreenH);
    // Goes first: it plots every pixel at full strength and would wipe out anything painted
    // earlier.
    p.Gradient(kHorizon, kSkyTop, 560, 960);
    p.Disc(420, 820, 46, Color(1.f, 0.97f, 0.85f, 0.9f));
    p.Below(kGrassLight, [](float x) { return 560.f + 28.f * std::sin(x / 90.f) + 14.f * std::sin(x / 31.f); });
    // The dark hill peaks at 506 and the light one never dips below 518, so a light band stays
    // visible between hill and sky.
    p.Below(kGrassDark, [](float x) { return 470.f + 36.f * std::sin(x / 140.f + 1.3f); });
    Tree(p, 70, 520, 46);
    Tree(p, 480, 500, 52);
    Tree(p, 150, 585, 26);
    Tree(p, 390, 590, 22);
    // The path winding towards the viewer.
    for (int y = 0; y < 470; ++y) {
        const float t = static_cast<float>(y) / 470.f;
        const float centre = 270.f + 60.f * std::sin(t * 4.f);
        // The path narrows with distance: 124 px to each side of its centre at the bottom row,
        // close to 14 at row 470.
        const float half = 110.f * (1.f - t) + 14.f;
        for (int x = static_cast<int>(centre - half); x < static_cast<int>(centre + half); ++x) p.Plot(x, y, kPath);
    }
    // The girl with the quest, and her bird.
    p.Ellipse(270, 420, 46, 12, Color(0, 0, 0, 0.2f));
    p.Box(252, 420, 262, 445, kSkin);
    p.Box(278, 420, 288, 445, kSkin);
    // The body starts at row 432 and hides the tops of the legs, which end at 445.
    p.Ellipse(270, 470, 34, 38, kRed);
    p.Disc(270, 530, 34, kSkin);
    // This reaches down to row 532, just above the eyes, whose tops are at 531.5. Move them
    // together.
    p.Ellipse(270, 552, 38, 20, kYellow);
    p.Disc(258, 528, 3.5f, kInk);
    p.Disc(282, 528, 3.5f, kInk);
    Bird(p, 350, 440, 14);
    return p.Done();
}

// The photo shown in the quest card.
std::shared_ptr<Sprite> BirdPhoto() {
    Painter p(160, 160);
    p.Gradient(kHorizon, kSkyTop, 40, 160);
    p.Below(kGrassLight, [](float x) { return 46.f + 6.f * std::sin(x / 20.f); });
    Bird(p, 74, 74, 32);
    return p.Done();
}

// At creates each object with its rectangle, then Shape and Label add the graphic. Later siblings
// lie on top and children lie over their parent, so the order of calls is the order of painting.
class UiSampleHudTest : public UiGlFixture {
protected:
    /// A widget anchored at a fraction of the canvas, placed by its centre offset from there.
    SceneObject& At(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 centre, Vec2 size) {
        SceneObject& o = scene().CreateObject(name, &parent);
        WidgetRect* r = o.AddComponent<WidgetRect>();
        // Both anchors at one point make the size delta the widget's full size, whatever the
        // parent measures.
        r->anchorMin = r->anchorMax = anchor;
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(centre);
        return o;
    }
    // Sizes are canvas units, two to a screen pixel. A radius of half the size gives a circle, and
    // a ring of 0 a filled shape.
    Image& Shape(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 centre, Vec2 size, Color color,
                 float radius, float ring = 0.f, float softness = 1.5f) {
        Image* i = At(parent, name, anchor, centre, size).AddComponent<Image>();
        i->color = color;
        i->cornerRadius = radius;
        i->ringWidth = ring;
        i->softness = softness;
        return *i;
    }
    Text& Label(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 centre, Vec2 size,
                const std::string& text, float fontSize, Color color, TextAlign align, const char* font = "ui") {
        Text* t = At(parent, name, anchor, centre, size).AddComponent<Text>();
        t->text = text;
        t->fontSize = fontSize;
        t->color = color;
        t->alignment = align;
        t->font = font;
        return *t;
    }
    /// A soft shadow under a shape, a little lower.
    void Shadow(SceneObject& parent, Vec2 anchor, Vec2 centre, Vec2 size, float radius, float alpha = 0.22f) {
        // Growing the size by 8 adds 4 on each side, so the radius grows by 4 as well and a circle
        // stays one: 240 with radius 120 becomes 248 with 124. Call this before the shape and with
        // the same parent, or the shadow lands on top.
        Shape(parent, "Shadow", anchor, centre + Vec2(0, -10), size + Vec2(8), Color(0.1f, 0.12f, 0.08f, alpha),
              radius + 4, 0.f, 34.f);
    }
};

TEST_F(UiSampleHudTest, SampleHudPicture) {
    SceneObject& canvas = MakeCanvas("HUD");
    // Anchors count from the bottom left with y upwards, so offsets from the top edge are
    // negative.
    const Vec2 centre(0.5f), topLeft(0, 1), bottom(0.5f, 0), bottomRight(1, 0);
    // Fills the canvas, one painted pixel to each screen pixel, and comes first to lie under
    // everything else.
    At(canvas, "Meadow", centre, Vec2(0), Vec2(1080, 1920)).AddComponent<Image>()->sprite = Meadow();

    // Quest card, top left: the quest's photo and what to do.
    const Vec2 cardSize(700, 230), cardAt(40 + 350, -40 - 115);
    Shadow(canvas, topLeft, cardAt, cardSize, 44);
    SceneObject& card = Shape(canvas, "QuestCard", topLeft, cardAt, cardSize, kPanel, 44).gameObject();
    Shape(card, "PhotoFrame", Vec2(0, 0.5f), Vec2(125, 0), Vec2(190), kColorWhite, 32);
    // The frame is 16 units larger about the same centre, which leaves a white rim of 8.
    Image& photo = Shape(card, "Photo", Vec2(0, 0.5f), Vec2(125, 0), Vec2(174), kColorWhite, 26);
    photo.sprite = BirdPhoto();
    // The text box runs from 250 to 670 across the card, clear of the photo frame, which ends at
    // 220.
    Label(card, "Kind", Vec2(0, 1), Vec2(460, -52), Vec2(420, 40), "NEW QUEST", 30, kCoral, TextAlign::MiddleLeft);
    Label(card, "Goal", Vec2(0, 0.5f), Vec2(460, -22), Vec2(420, 120), "Take a photo of the little blue bird", 40,
          kInk, TextAlign::UpperLeft);

    // Speech bubble above the girl: an off-white card with a tail.
    const Vec2 bubbleAt(0, 300), bubbleSize(820, 210);
    Shadow(canvas, centre, bubbleAt, bubbleSize, 48, 0.18f);
    SceneObject& bubble = Shape(canvas, "Bubble", centre, bubbleAt, bubbleSize, kPanel, 48).gameObject();
    Image& tail = Shape(bubble, "Tail", bottom, Vec2(-40, 4), Vec2(52), kPanel, 8);
    // A square on its corner: the upper part merges with the bubble, being the same colour, and
    // the lower corner points at the girl.
    tail.transform().SetLocalEulerAngles(Vec3(0, 0, 45));
    Label(bubble, "Line", centre, Vec2(0, 0), bubbleSize - Vec2(90, 40),
          "Oh, hello! Could you take a photo of my bird? <color=#FF7A59>He loves to pose!</color>", 44, kInk,
          TextAlign::MiddleCenter);
    // The badge's centre is 10 below the bubble's top edge, so with radius 43 it rises 33 above
    // it.
    Image& mood = Shape(bubble, "Mood", Vec2(0, 1), Vec2(46, -10), Vec2(86), kCoral, 43);
    Shape(mood.gameObject(), "MoodRing", centre, Vec2(0), Vec2(86), kColorWhite, 43, 6);
    Label(mood.gameObject(), "MoodIcon", centre, Vec2(0, -2), Vec2(86), "\xEE\x83\x8A", 46, kColorWhite,  // chat_bubble
          TextAlign::MiddleCenter, "icons");

    // Shutter, bottom centre: the biggest button, a white ring around a white disc, frosted
    // glass between them.
    const Vec2 shutterAt(0, 250);
    Shadow(canvas, bottom, shutterAt, Vec2(240), 120, 0.25f);
    // Shows only between the ring's inner edge at 106 units and the disc's edge at 96, a gap of 5
    // px on the screen.
    Shape(canvas, "ShutterGlass", bottom, shutterAt, Vec2(240), Color(1, 1, 1, 0.35f), 120);
    Shape(canvas, "ShutterRing", bottom, shutterAt, Vec2(240), kColorWhite, 120, 14);
    Shape(canvas, "Shutter", bottom, shutterAt, Vec2(192), kColorWhite, 96);

    // Camera button, bottom right.
    const Vec2 cameraAt(-40 - 80, 250);
    // The button's centre is 120 units in from the right edge: (1080 - 120) / 2 puts it at x = 480
    // px.
    Shadow(canvas, bottomRight, cameraAt, Vec2(160), 80, 0.3f);
    SceneObject& camera = Shape(canvas, "CameraButton", bottomRight, cameraAt, Vec2(160), kCoral, 80).gameObject();
    Shape(camera, "CameraRing", centre, Vec2(0), Vec2(160), kColorWhite, 80, 8);
    Label(camera, "CameraIcon", centre, Vec2(0), Vec2(160), "\xEE\x90\x92", 84, kColorWhite,  // photo_camera
          TextAlign::MiddleCenter, "icons");

    UiRenderer& ui = scene().GetOrAddSystem<UiRenderer>();
    ClearScreen(kColorBlack);
    ui.Draw(scene());
    const PixelBuffer px = ReadScreen();
    WritePng(std::string(SQ_UI_TEST_OUTPUT_DIR) + "/ui_sample_hud.png", px);

    // Spot checks of the picture: the shutter's ring and disc, the camera button, the cards.
    EXPECT_TRUE(PixelNear(px, 270, 125 + 56, glm::ivec4(255)));  // ring: radius 60 px, 7 px wide
    EXPECT_TRUE(PixelNear(px, 270, 125, glm::ivec4(255)));       // disc: radius 48 px
    // 50 px from the centre falls in the gap, between the disc at 48 and the ring from 53. The
    // bounds let the meadow tint the glass.
    EXPECT_LT(PixelAt(px, 270, 125 + 50).g, 240);                // frosted gap between them,
    EXPECT_GT(PixelAt(px, 270, 125 + 50).g, 150);                // not muddy
    // 30 px out is still inside the white ring, whose inner edge is at 36 px.
    EXPECT_TRUE(PixelNear(px, 480 - 30, 125, Bytes(kCoral), 3));  // camera button beside its icon
    EXPECT_TRUE(PixelNear(px, 480, 125, glm::ivec4(255), 3));     // the icon's lens
    // The card starts 20 px from the left and the top. This point is 4 px in and 16 px down, just
    // inside the rounded corner.
    EXPECT_TRUE(PixelNear(px, 24, 960 - 20 - 16, Bytes(kPanel), 3));
    EXPECT_EQ(ui.lastStats().canvases, 1);
    // Two pictures and two fonts cannot be relied on to share one call, so this is an upper limit
    // and not an exact count.
    EXPECT_LE(ui.lastStats().drawCalls, 6);
}

}  // namespace
}  // namespace sq::test
