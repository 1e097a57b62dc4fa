/*
 * Draws one scene in layers into an off-screen target, saves it as a PNG and reads that file back
 * to check a few pixels. Helper functions build meshes on the CPU, which are uploaded as GpuMesh
 * objects and then referred to by pointer from a list of draw items. The order matters: the 3D
 * scene goes first, then the blended billboards, then the interface, and the screenshot is taken
 * only after the sprite batch has ended. World positions have y up, and interface rectangles are
 * in pixels with y counted from the bottom, whereas the pixel checks count rows from the top.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdint>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>
#include <random>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/MeshData.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer3D.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SpriteBatch.h"

// A small meadow drawn with every piece of the renderer, saved as a PNG for a person to judge
// the look; the checks below only make sure the picture is the one described.
namespace sq {
namespace {

using test::Hex;

constexpr int kWidth = 540;   // the portrait window of the game
constexpr int kHeight = 960;
constexpr uint32_t kPhotoCameraIcon = 0xE412;
constexpr uint32_t kChatBubbleIcon = 0xE0CA;

glm::vec4 Rgba(unsigned int rgb, float alpha = 1.0f) { return glm::vec4(Hex(rgb), alpha); }
glm::mat4 At(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

// All sizes scale with `height`, so the proportions hold for any tree. The trunk reaches 0.35 of
// it, past the lower cone's start at 0.28, which leaves no gap; the upper cone starts at 0.6 and
// is 0.4 tall, so the tip lies at the full height.
MeshData Tree(float height) {
    MeshData tree = MeshData::Cylinder(0.14f * height, 0.35f * height, 6, Rgba(0xA9744F));
    tree.Append(MeshData::Cone(0.42f * height, 0.5f * height, 7, Rgba(0x4F9D69)),
                At({0, 0.28f * height, 0}));
    tree.Append(MeshData::Cone(0.3f * height, 0.4f * height, 7, Rgba(0x77B769)),
                At({0, 0.6f * height, 0}));
    return tree.MakeFlat();
}

// Takes the generator by reference, so each call continues the sequence and gives a different
// rock.
MeshData Rock(std::mt19937& random) {
    MeshData rock = MeshData::Icosphere(0.5f, 1, Rgba(0xA7A9AC));
    for (glm::vec3& p : rock.positions) {
        // The remainder is 0 to 999, so the factor runs from 0.8 to just under 1.2. The extra 0.65
        // on y below flattens the stone.
        const float jitter = 0.8f + 0.4f * static_cast<float>(random() % 1000) / 1000.0f;
        p *= glm::vec3(jitter, jitter * 0.65f, jitter);
    }
    // The positions were edited directly, so the bounds must be computed again. The jitter comes
    // before MakeFlat so that a vertex shared by several triangles moves once and their edges stay
    // joined.
    rock.ComputeBounds();
    return rock.MakeFlat();
}

// Built with the bottom of the body at y = 0: the body ends at 0.75, where the head (centre 1.05,
// radius 0.3) begins. The legs reach down to -0.12 - 0.15 = -0.27, so the whole mesh is raised by
// 0.27 at the end to stand on the ground.
MeshData Villager() {
    MeshData body = MeshData::Cylinder(0.28f, 0.75f, 8, Rgba(0xE86F5A));
    body.Append(MeshData::Icosphere(0.3f, 1, Rgba(0xF1C7A5)), At({0, 1.05f, 0}));
    body.Append(MeshData::Box({0.12f, 0.3f, 0.12f}, Rgba(0x5B8FD9)), At({-0.12f, -0.12f, 0}));
    body.Append(MeshData::Box({0.12f, 0.3f, 0.12f}, Rgba(0x5B8FD9)), At({0.12f, -0.12f, 0}));
    MeshData flat = body.MakeFlat();
    for (glm::vec3& p : flat.positions) p.y += 0.27f;
    flat.ComputeBounds();
    return flat;
}

TEST(DemoScene, MeadowRendersToAPictureBookPng) {
    GlContextSettings settings;
    settings.widthPx = kWidth;
    settings.heightPx = kHeight;
    settings.headless = true;
    // Declared before everything that holds GL objects. Locals are destroyed in reverse order, so
    // the context is still there when the meshes, renderer and target are released.
    GlContext context(settings);
    RenderTarget target(kWidth, kHeight, {TextureFilter::Linear, 4});
    Renderer3D renderer;

    // A fixed seed gives the same number sequence on each run. The rocks draw from it before the
    // meadow patches do, so adding or moving a draw changes everything placed later.
    std::mt19937 random(7);
    GpuMesh ground(MeshData::Quad({240, 240}, Rgba(0x9CCB86)));
    GpuMesh meadowPatch(MeshData::Disc(1.0f, 9, Rgba(0x6FA86A), Rgba(0x7FB574)).MakeFlat());
    GpuMesh path(MeshData::Quad({1.6f, 1.0f}, Rgba(0xE3C79A)));
    GpuMesh pond(MeshData::Disc(1.0f, 14, Rgba(0x5DADC9), Rgba(0x9ED9E6)));
    GpuMesh shadow(MeshData::Disc(1.0f, 16, {0, 0, 0, 0.28f}, {0, 0, 0, 0}));
    GpuMesh post(MeshData::Box({0.14f, 0.7f, 0.14f}, Rgba(0xA9744F)));
    GpuMesh rail(MeshData::Box({2.0f, 0.1f, 0.08f}, Rgba(0xA9744F)));
    GpuMesh villager(Villager());
    // Both vectors must be completely filled before the first add() call. Draw items keep the
    // addresses of their elements, and further growth could move them and leave the pointers
    // dangling.
    std::vector<GpuMesh> trees, rocks;
    for (float h : {2.2f, 2.8f, 3.4f}) trees.emplace_back(Tree(h));
    for (int i = 0; i < 3; ++i) rocks.emplace_back(Rock(random));

    std::vector<DrawItem> items;
    auto add = [&](const GpuMesh& mesh, const glm::mat4& model, bool transparent = false) {
        DrawItem item;
        item.mesh = &mesh;
        item.model = model;
        item.material.transparent = transparent;
        item.material.unlit = transparent;
        items.push_back(item);
    };
    // Ground layers are stacked by small heights so they do not flicker against each other: ground
    // 0, patches 0.005, path 0.01, pond 0.012 and these shadows 0.02.
    auto blob = [&](const glm::vec3& at, float radius) {
        add(shadow, glm::scale(At(at + glm::vec3(0, 0.02f, 0)), glm::vec3(radius, 1, radius)), true);
    };
    add(ground, glm::mat4(1.0f));
    for (int i = 0; i < 14; ++i) {
        const glm::vec3 at(-14.0f + 28.0f * static_cast<float>(random() % 1000) / 1000.0f, 0.005f,
                           2.0f + 40.0f * static_cast<float>(random() % 1000) / 1000.0f);
        const float r = 1.0f + 2.0f * static_cast<float>(random() % 1000) / 1000.0f;
        add(meadowPatch, glm::scale(At(at), glm::vec3(r, 1, r * 0.6f)));
    }
    // A sand path winding away from the camera.
    for (int i = 0; i < 40; ++i) {
        const float z = -6.0f + static_cast<float>(i) * 0.9f;
        const float x = 1.2f * std::sin(z * 0.18f) - 0.6f;
        // The yaw follows the curve. The slope of x over z is 1.2 * 0.18 = 0.216 times the same
        // cosine, close to the 0.2 radians used here. Pieces 1.0 long at a spacing of 0.9 overlap,
        // which hides the joints.
        add(path, glm::rotate(At({x, 0.01f, z}), 0.2f * std::cos(z * 0.18f), {0, 1, 0}));
    }
    add(pond, glm::scale(At({3.6f, 0.012f, 3.5f}), glm::vec3(2.2f, 1, 1.4f)));
    const glm::vec3 treeSpots[] = {{-3.2f, 0, 2.5f}, {-5.5f, 0, 7}, {4.5f, 0, 9},  {-1.8f, 0, 13},
                                   {6.5f, 0, 15},    {-7, 0, 18},   {2, 0, 20},    {-4, 0, 26},
                                   {8, 0, 28},       {0.5f, 0, 34}, {-9, 0, 38},   {5, 0, 44}};
    for (size_t i = 0; i < std::size(treeSpots); ++i) {
        const float yaw = static_cast<float>(i) * 1.3f;
        // Twelve spots share three meshes, so each height appears four times; the differing yaw
        // makes the repeats less obvious.
        add(trees[i % trees.size()], glm::rotate(At(treeSpots[i]), yaw, {0, 1, 0}));
        blob(treeSpots[i], 1.1f);
    }
    const glm::vec3 rockSpots[] = {{1.8f, 0, 1}, {-2.2f, 0, 6}, {5.8f, 0, 5.8f}};
    for (size_t i = 0; i < std::size(rockSpots); ++i) {
        // Indexed without a modulo, so there must be at least as many rocks as spots.
        add(rocks[i], glm::rotate(At(rockSpots[i]), static_cast<float>(i), {0, 1, 0}));
        blob(rockSpots[i], 0.6f);
    }
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p(-7.0f + 2.0f * static_cast<float>(i), 0.35f, 4.5f);
        add(post, At(p));
        // Four posts have three gaps. Posts stand at x = -7, -5, -3 and -1, and each rail, 2.0
        // long, is centred 1.0 past its post so that it reaches the next one.
        if (i < 3) {
            add(rail, At(p + glm::vec3(1.0f, 0.12f, 0)));
            add(rail, At(p + glm::vec3(1.0f, -0.12f, 0)));
        }
    }
    const glm::vec3 villagerAt(-0.4f, 0, 0.5f);
    add(villager, glm::rotate(At(villagerAt), glm::radians(200.0f), {0, 1, 0}));
    blob(villagerAt, 0.45f);

    ViewParams view;
    view.cameraPos = {0.6f, 3.4f, -7.5f};
    view.view = test::LookAt(view.cameraPos, {0, 0.9f, 4.0f}, {0, 1, 0});
    // The cast avoids integer division, which would turn 540 / 960 into 0 where 0.5625 is needed.
    view.proj = PerspectiveLH(55.0f, static_cast<float>(kWidth) / kHeight, 0.1f, 300.0f);
    view.target = &target;
    const LightParams light;  // the defaults are the day look
    FogParams fog;
    fog.on = true;
    // The camera stands at z = -7.5, so the nearest tree, about 11 away, is in front of the fog,
    // while the farthest, at z = 44, is over 51 away and well inside it.
    fog.start = 18.0f;
    fog.end = 75.0f;
    SkyParams sky;
    sky.on = true;
    sky.top = Hex(0x7EC8E3);
    sky.horizon = Hex(0xF6E7C8);
    sky.ground = Hex(0xF6E7C8);
    renderer.Draw(view, light, fog, sky, items);

    std::vector<Billboard> petals;
    for (int i = 0; i < 24; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 24.0f;
        // The petals form a ring of radius 0.9 above the villager, whose height wave repeats three
        // times per turn. For i = 2 the angle is 30 degrees, sin(90°) is 1 and the petal sits at
        // 1.7 + 0.3 = 2.0.
        petals.push_back({villagerAt + glm::vec3(std::cos(a) * 0.9f, 1.7f + 0.3f * std::sin(3 * a),
                                                 std::sin(a) * 0.9f),
                          0.22f, i % 2 ? Rgba(0xFFE066) : Rgba(0xFF7A59), 0});
    }
    // Drawn after the solid scene because alpha blending mixes with the colours already in the
    // target.
    renderer.DrawBillboards(view, petals, BlendMode::Alpha);

    // The interface on top: speech bubble, exit, shutter and camera buttons.
    FontAtlasSettings textFont;
    textFont.path = test::kQuicksandBold;
    textFont.pixelSize = 26;
    textFont.fallbackPaths = {test::kDejaVuSans};
    const FontAtlas text(textFont);
    FontAtlasSettings iconFont;
    iconFont.path = test::kMaterialIcons;
    iconFont.pixelSize = 44;
    iconFont.includeLatin1 = false;
    // With Latin-1 left out, an icon has to be listed here to be drawn from this atlas.
    iconFont.extraCodepoints = {kPhotoCameraIcon, kChatBubbleIcon, 0xE5CD};
    const FontAtlas icons(iconFont);
    SpriteBatch ui;
    ui.Begin({kWidth, kHeight});
    // The shadow is drawn first so the face covers all but its soft rim. Its offset of -6 moves it
    // down, since y points up here.
    auto card = [&](const glm::vec4& rect, float radius, const glm::vec4& color) {
        SpriteQuad shadowSprite;
        shadowSprite.SetRectPx(rect + glm::vec4(0, -6, 0, 0));
        shadowSprite.color = {0.15f, 0.12f, 0.05f, 0.22f};
        shadowSprite.cornerRadiusPx = radius;
        shadowSprite.softnessPx = 18;
        ui.Draw(shadowSprite);
        SpriteQuad face;
        face.SetRectPx(rect);
        face.color = color;
        face.cornerRadiusPx = radius;
        ui.Draw(face);
    };
    auto centred = [&](const FontAtlas& font, const std::string& s, const glm::vec2& center,
                       const glm::vec4& color) {
        const glm::vec2 size = font.Measure(s);
        // The descender is negative, so the sum is the offset between baseline and middle. With an
        // ascender of 20 and a descender of -6, the baseline goes 7 below the centre, leaving 13
        // above and 13 below. Rounding then puts the text on whole pixels.
        const float baseline = center.y - 0.5f * (font.Ascender() + font.Descender());
        ui.DrawText(font, s, {std::round(center.x - 0.5f * size.x), std::round(baseline)}, color);
    };
    const glm::vec4 panel = Rgba(0xFFF8EC), ink = Rgba(0x3B3A36);
    card({40, 660, 460, 120}, 26, panel);
    ui.DrawText(text, "Hello, traveller! Could you", {72, 736}, ink);
    ui.DrawText(text, "take a picture of the pond?", {72, 700}, ink);
    card({30, 880, 64, 64}, 32, panel);
    centred(icons, "\xEE\x97\x8D", {62, 912}, ink);  // close
    // A radius of half the side turns each square into a circle. The ring has an outer radius of
    // 60 and is 8 wide, so the core's radius of 44 leaves a gap of 8 around it.
    const glm::vec2 shutter(kWidth * 0.5f, 110);
    card({shutter.x - 60, shutter.y - 60, 120, 120}, 60, {1, 1, 1, 0.35f});
    SpriteQuad ring;
    ring.SetRectPx({shutter.x - 60, shutter.y - 60, 120, 120});
    ring.cornerRadiusPx = 60;
    ring.ringPx = 8;
    ui.Draw(ring);
    SpriteQuad core;
    core.SetRectPx({shutter.x - 44, shutter.y - 44, 88, 88});
    core.cornerRadiusPx = 44;
    core.color = Rgba(0xFF7A59);
    ui.Draw(core);
    card({kWidth - 110, 80, 72, 72}, 36, panel);
    centred(icons, "\xEE\x90\x92", {kWidth - 74, 116}, ink);  // photo camera
    ui.End();

    const std::string png = std::string(SQ_RENDER_TEST_OUTPUT_DIR) + "/demo_scene.png";
    SaveScreenshot(png, target);
    std::cout << "demo scene: " << png << "\n";

    int w = 0, h = 0, n = 0;
    // The final 3 makes stb_image return three channels whatever the file holds; `n` receives the
    // file's own count. The stride of 3 in pixel() depends on this.
    unsigned char* loaded = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(loaded, nullptr) << stbi_failure_reason();
    auto pixel = [&](int x, int yFromTop) {
        const unsigned char* p = loaded + (static_cast<size_t>(yFromTop) * w + x) * 3;
        return glm::ivec3(p[0], p[1], p[2]);
    };
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Row 120 from the top is y = 840 from the bottom, above the speech bubble (which ends at 780)
    // and to the right of the close button, so nothing of the interface covers the sky there.
    const glm::ivec3 skyTop = pixel(kWidth / 2 + 100, 120);
    EXPECT_GT(skyTop.b, skyTop.r) << "blue sky at the top (the PNG is upright)";
    const glm::ivec3 meadow = pixel(60, kHeight - 320);
    EXPECT_GT(meadow.g, meadow.r) << "grass near the bottom";
    EXPECT_GT(meadow.g, meadow.b);
    // y = 670 lies inside the card, which starts at 660, but below the lower text line at 700, so
    // the pixel shows the plain panel colour. An exact match is possible because the face is
    // opaque and gets no light or fog.
    const glm::ivec3 bubble = pixel(kWidth / 2, 960 - 670);
    EXPECT_EQ(bubble, glm::ivec3(255, 248, 236)) << "speech bubble card";
    stbi_image_free(loaded);
}

}  // namespace
}  // namespace sq
