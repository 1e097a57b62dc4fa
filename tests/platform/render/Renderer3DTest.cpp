#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/MeshData.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer3D.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture.h"

namespace sq {
namespace {

using test::PixelNear;
using test::ToBytes;

constexpr int kSide = 49;  // odd, so the centre pixel sits exactly on the view axis
// Integer division gives 24, and the middle of pixel 24 is at 24.5, exactly half of 49.
constexpr int kMid = kSide / 2;

// Each test gets a new target, renderer and meshes. They are created after the suite's context and
// destroyed before it, as GL objects need.
class Renderer3DTest : public test::GlTest {
protected:
    // A camera at `eye` looking at `target` into the offscreen target.
    ViewParams View(const glm::vec3& eye = {0, 0, -5}, const glm::vec3& target = {0, 0, 0},
                    const glm::vec3& up = {0, 1, 0}) {
        ViewParams v;
        v.view = test::LookAt(eye, target, up);
        v.proj = PerspectiveLH(60.0f, 1.0f, 0.1f, 200.0f);
        // The eye goes in twice, inside the matrix and on its own, and the two must agree.
        v.cameraPos = eye;
        v.clear = glm::vec4(0, 0, 0, 1);
        v.target = &target_;
        return v;
    }
    PixelBuffer Draw(const ViewParams& v, const std::vector<DrawItem>& items,
                     const LightParams& light = {}, const FogParams& fog = {},
                     const SkyParams& sky = {}) {
        renderer_.Draw(v, light, fog, sky, items);
        return target_.ReadPixels(0, 0, kSide, kSide, 4);
    }
    // The item keeps the mesh's address, so a temporary mesh must not be passed here.
    static DrawItem Item(const GpuMesh& mesh, const glm::vec4& color, const glm::mat4& model = glm::mat4(1.0f)) {
        DrawItem item;
        item.mesh = &mesh;
        item.model = model;
        item.material.color = color;
        return item;
    }

    RenderTarget target_{kSide, kSide};
    Renderer3D renderer_;
    GpuMesh box_{MeshData::Box({1, 1, 1})};
    // Lies in the xz plane with its front towards +Y, so tests look at it along the y axis.
    GpuMesh quad_{MeshData::Quad({1, 1})};
};

glm::mat4 At(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

TEST_F(Renderer3DTest, LitBoxShowsLambertPlusHemisphereAmbient) {
    const glm::vec4 albedo(0.8f, 0.6f, 0.4f, 1.0f);
    struct Case {
        const char* label;
        glm::vec3 dirToLight;
        bool unlit;
        // Ambient 0.5 plus intensity 0.5 times the cosine between light and face normal. In the
        // second case that angle is 30 degrees, giving 0.5 + 0.5 * 0.866 = 0.933, so red 0.8
        // becomes 0.746, or byte 190. A light from behind has a negative cosine, which must count
        // as 0 and not darken the ambient part.
        float expectedGain;  // of the albedo at the centre
    };
    // The camera looks along +Z at the box's -Z face; ambient is 0.5 both ways.
    const Case cases[] = {
        {"light from the camera", {0, 0, -1}, false, 1.0f},
        {"light at 60 degrees", {0, glm::sin(glm::radians(30.0f)), -glm::cos(glm::radians(30.0f))}, false, 0.5f + 0.5f * 0.866f},
        {"light from behind", {0, 0, 1}, false, 0.5f},
        {"unlit ignores light", {0, 0, 1}, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LightParams light;
        // Without normalising, the first case would gain 0.5 + 0.5 * 3 = 2 and come out too
        // bright.
        light.dirToLight = c.dirToLight * 3.0f;  // not unit length on purpose
        light.color = glm::vec3(1.0f);
        light.intensity = 0.5f;
        // Equal sky and ground colours make the ambient part independent of the normal.
        light.skyAmbient = light.groundAmbient = glm::vec3(0.5f);
        DrawItem item = Item(box_, albedo);
        item.material.unlit = c.unlit;
        const PixelBuffer px = Draw(View(), {item}, light);
        EXPECT_TRUE(PixelNear(px, kMid, kMid, ToBytes(glm::vec4(glm::vec3(albedo) * c.expectedGain, 1))));
        EXPECT_TRUE(PixelNear(px, 0, 0, {0, 0, 0, 255})) << "clear colour in the corner";
    }
}

TEST_F(Renderer3DTest, HemisphereAmbientFollowsNormalY) {
    // Seen from above, the top face gets sky ambient; from below, the bottom face gets ground.
    LightParams light;
    // With the direct light off, the pixel shows ambient alone, and the two ambient colours differ
    // in every channel so they can't be confused.
    light.intensity = 0.0f;
    light.skyAmbient = {0.2f, 0.4f, 0.6f};
    light.groundAmbient = {0.6f, 0.3f, 0.1f};
    // Looking along the y axis needs another up vector, because the default one would be parallel
    // to the view direction.
    const PixelBuffer above = Draw(View({0, 5, 0}, {0, 0, 0}, {0, 0, 1}), {Item(box_, glm::vec4(1))}, light);
    EXPECT_TRUE(PixelNear(above, kMid, kMid, ToBytes(glm::vec4(light.skyAmbient, 1))));
    const PixelBuffer below = Draw(View({0, -5, 0}, {0, 0, 0}, {0, 0, 1}), {Item(box_, glm::vec4(1))}, light);
    EXPECT_TRUE(PixelNear(below, kMid, kMid, ToBytes(glm::vec4(light.groundAmbient, 1))));
}

TEST_F(Renderer3DTest, EmissiveAndTextureAndVertexColourMultiply) {
    LightParams dark;
    // With all light off, whatever colour remains is the emissive part: 0.2, 0.4 and 0.6 become
    // 51, 102 and 153.
    dark.intensity = 0.0f;
    dark.skyAmbient = dark.groundAmbient = glm::vec3(0.0f);
    DrawItem glowing = Item(box_, glm::vec4(1));
    glowing.material.emissive = {0.2f, 0.4f, 0.6f};
    EXPECT_TRUE(PixelNear(Draw(View(), {glowing}, dark), kMid, kMid, {51, 102, 153, 255}));

    // A 2x2 texture on a quad seen from above: texel row 0 lands at the bottom of the picture.
    const uint8_t texels[] = {255, 0, 0, 255,   0, 255, 0, 255,    // row 0: red, green
                              0, 0, 255, 255,   255, 255, 255, 255};  // row 1: blue, white
    // Nearest filtering keeps the four texels from mixing, so each quarter of the quad has one
    // flat colour.
    Texture texture(2, 2, TextureFormat::RGBA8, texels, {TextureFilter::Nearest, false, false});
    MeshData tinted = MeshData::Quad({2, 2});
    // Halves red alone: the red and white texels drop to 128 in that channel, while green and blue
    // stay as they are.
    tinted.SetColor({0.5f, 1, 1, 1});
    GpuMesh quad(tinted);
    DrawItem item = Item(quad, glm::vec4(1));
    item.material.texture = &texture;
    item.material.unlit = true;
    // From a height of 2 the quad reaches about 21 pixels to each side of the centre, so samples 4
    // pixels off it fall well within the four quarters.
    ViewParams top = View({0, 2, 0}, {0, 0, 0}, {0, 0, 1});
    const PixelBuffer px = Draw(top, {item});
    EXPECT_TRUE(PixelNear(px, kMid - 4, kMid - 4, {128, 0, 0, 255})) << "bottom-left red x vertex colour";
    EXPECT_TRUE(PixelNear(px, kMid + 4, kMid - 4, {0, 255, 0, 255})) << "bottom-right green";
    EXPECT_TRUE(PixelNear(px, kMid - 4, kMid + 4, {0, 0, 255, 255})) << "top-left blue";
    EXPECT_TRUE(PixelNear(px, kMid + 4, kMid + 4, {128, 255, 255, 255})) << "top-right white";
}

// A flat-shaded mesh goes up with its corners shared, yet every face keeps its own colour and
// normal; a smooth one keeps all its vertices.
TEST_F(Renderer3DTest, FlatMeshesShareCornersAndKeepEachFacesColour) {
    MeshData flat = MeshData::Box({1, 1, 1}).MakeFlat();
    flat.colors.resize(flat.positions.size());
    for (size_t i = 0; i < flat.positions.size(); ++i) flat.colors[i] = glm::vec4(0.5f + 0.5f * flat.normals[i], 1);
    const GpuMesh welded(flat);
    EXPECT_TRUE(welded.FlatAttributes());
    EXPECT_LT(welded.VertexCount(), static_cast<GLsizei>(flat.positions.size()));
    EXPECT_EQ(welded.IndexCount(), static_cast<GLsizei>(flat.indices.size()));
    const MeshData smooth = MeshData::Icosphere(1.0f, 1);
    const GpuMesh kept(smooth);
    EXPECT_FALSE(kept.FlatAttributes());
    EXPECT_EQ(kept.VertexCount(), static_cast<GLsizei>(smooth.positions.size()));

    const glm::vec3 sides[] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const glm::vec3& n : sides) {
        SCOPED_TRACE(testing::Message() << n.x << " " << n.y << " " << n.z);
        DrawItem item = Item(welded, glm::vec4(1));
        item.material.unlit = true;
        const glm::vec3 up = n.y != 0.0f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const PixelBuffer px = Draw(View(n * 5.0f, {0, 0, 0}, up), {item});
        const glm::vec4 expected(0.5f + 0.5f * n, 1);
        for (const glm::ivec2 at : {glm::ivec2(kMid, kMid), glm::ivec2(kMid - 4, kMid + 3), glm::ivec2(kMid + 4, kMid - 3)}) {
            EXPECT_TRUE(PixelNear(px, at.x, at.y, ToBytes(expected))) << at.x << ", " << at.y;
        }
    }
}

TEST_F(Renderer3DTest, BackFacesAreCulledUnlessDoubleSidedAndMirrorsStayFrontFacing) {
    struct Case {
        const char* label;
        glm::vec3 eye;
        bool doubleSided;
        glm::mat4 model;
        bool visible;
    };
    // Flipping one axis reverses the winding on screen, so the renderer has to allow for it or it
    // would cull the wrong side.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), {-1, 1, 1});
    const Case cases[] = {
        {"front", {0, 2, 0}, false, glm::mat4(1.0f), true},
        {"back", {0, -2, 0}, false, glm::mat4(1.0f), false},
        {"back, double-sided", {0, -2, 0}, true, glm::mat4(1.0f), true},
        {"front, mirrored", {0, 2, 0}, false, mirror, true},
        {"back, mirrored", {0, -2, 0}, false, mirror, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DrawItem item = Item(quad_, glm::vec4(0, 1, 0, 1), c.model);
        item.material.unlit = true;
        item.material.doubleSided = c.doubleSided;
        const PixelBuffer px = Draw(View(c.eye, {0, 0, 0}, {0, 0, 1}), {item});
        // A culled quad leaves the black clear colour.
        EXPECT_TRUE(PixelNear(px, kMid, kMid, c.visible ? glm::ivec4(0, 255, 0, 255) : glm::ivec4(0, 0, 0, 255)));
    }
    // A mirrored box shows its lit outside, not its dark inside.
    LightParams light;
    light.dirToLight = {0, 0, -1};
    light.color = glm::vec3(1.0f);
    light.intensity = 1.0f;
    // Without ambient, wrong culling can't pass unnoticed: the camera would see the far face from
    // inside, whose normal points away from the light, and get black.
    light.skyAmbient = light.groundAmbient = glm::vec3(0.0f);
    const PixelBuffer px = Draw(View(), {Item(box_, glm::vec4(1), mirror)}, light);
    EXPECT_TRUE(PixelNear(px, kMid, kMid, {255, 255, 255, 255}));
}

TEST_F(Renderer3DTest, FogFadesByDistanceToItsColourOrTheSky) {
    FogParams fog;
    fog.on = true;
    fog.color = {0.2f, 0.4f, 1.0f};
    // Fog grows linearly from start to end: a face at 30 gets (30 - 10) / 40 = 0.5, one at 5 gets
    // none and one at 70 is fully fogged.
    fog.start = 10.0f;
    fog.end = 50.0f;
    LightParams light;
    light.dirToLight = {0, 0, -1};
    light.color = glm::vec3(1.0f);
    light.intensity = 1.0f;
    // With white light straight on and no ambient, the unfogged face is pure red, so the result is
    // a plain mix of red and fog colour. At half fog that is (0.6, 0.2, 0.5).
    light.skyAmbient = light.groundAmbient = glm::vec3(0.0f);
    const glm::vec3 red(1, 0, 0);
    struct Case {
        float faceDistance;  // from the camera to the box face we see
        float fogAmount;
    };
    for (const Case c : {Case{5, 0}, Case{30, 0.5f}, Case{70, 1}}) {
        SCOPED_TRACE(c.faceDistance);
        // Grow the box with distance so it always covers the centre; its face is half a size ahead.
        const float scale = c.faceDistance / 5.0f;
        // For distance 30 the scale is 6 and the centre lands at z = 28, which puts the near face
        // at 25, 30 units from the camera at -5.
        const glm::mat4 placed = glm::scale(At({0, 0, -5 + c.faceDistance + 0.5f * scale}), glm::vec3(scale));
        const PixelBuffer px = Draw(View(), {Item(box_, glm::vec4(red, 1), placed)}, light, fog);
        EXPECT_TRUE(PixelNear(px, kMid, kMid, ToBytes(glm::vec4(glm::mix(red, fog.color, c.fogAmount), 1)), 2));
    }

    // With the sky on, a far point straight ahead melts into the horizon colour instead.
    SkyParams sky;
    sky.on = true;
    sky.horizon = {0.9f, 0.8f, 0.6f};
    // The near face is at z = 70, 75 units from the camera and beyond the end of the fog, so none
    // of the red may remain.
    const glm::mat4 far = glm::scale(At({0, 0, 80}), glm::vec3(20));
    const PixelBuffer px = Draw(View(), {Item(box_, glm::vec4(red, 1), far)}, light, fog, sky);
    EXPECT_TRUE(PixelNear(px, kMid, kMid, ToBytes(glm::vec4(sky.horizon, 1)), 2));
    // The sky stays on; this switch alone brings back the fog's own colour.
    fog.toSky = false;
    const PixelBuffer own = Draw(View(), {Item(box_, glm::vec4(red, 1), far)}, light, fog, sky);
    EXPECT_TRUE(PixelNear(own, kMid, kMid, ToBytes(glm::vec4(fog.color, 1)), 2));
}

TEST_F(Renderer3DTest, SkyIsAGradientBehindEverything) {
    SkyParams sky;
    sky.on = true;
    sky.top = {0.1f, 0.3f, 0.9f};
    sky.horizon = {0.9f, 0.8f, 0.6f};
    sky.ground = {0.3f, 0.5f, 0.2f};
    // Scales the sky's colours: the top's blue of 0.9 becomes 0.45, or byte 115. The last check
    // shows that a drawn unlit item is not dimmed by it.
    sky.exposure = 0.5f;
    struct Case {
        const char* label;
        // The camera sits at the origin, so the target doubles as view direction. Looking straight
        // up or down takes Z as the up vector, since Y would be parallel.
        glm::vec3 lookAt, up;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"level", {0, 0, 1}, {0, 1, 0}, sky.horizon},
        {"up", {0, 1, 0}, {0, 0, 1}, sky.top},
        {"down", {0, -1, 0}, {0, 0, 1}, sky.ground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PixelBuffer px = Draw(View({0, 0, 0}, c.lookAt, c.up), {}, {}, {}, sky);
        EXPECT_TRUE(PixelNear(px, kMid, kMid, ToBytes(glm::vec4(c.expected * sky.exposure, 1)), 2));
    }
    // Anything drawn covers it.
    DrawItem item = Item(box_, glm::vec4(0, 1, 0, 1));
    item.material.unlit = true;
    EXPECT_TRUE(PixelNear(Draw(View(), {item}, {}, {}, sky), kMid, kMid, {0, 255, 0, 255}));
}

TEST_F(Renderer3DTest, TransparentItemsBlendBackToFrontOverOpaque) {
    // Makes a thin closed slab. The expected colours need it to blend once per slab, by its near
    // face alone; blending the far face too would give 75 % instead of 50 %.
    auto glass = [&](const glm::vec4& color, float z) {
        DrawItem item = Item(box_, color, glm::scale(At({0, 0, z}), glm::vec3(2, 2, 0.1f)));
        item.material.unlit = true;
        item.material.transparent = true;
        return item;
    };
    // From the camera at z = -5 the order is red at -1, green at 1 and this wall at 3.
    DrawItem wall = Item(box_, glm::vec4(0, 0, 1, 1), glm::scale(At({0, 0, 3}), glm::vec3(4, 4, 0.1f)));
    wall.material.unlit = true;
    // Submitted near first and before the opaque wall: the renderer must reorder both.
    const std::vector<DrawItem> items = {glass({1, 0, 0, 0.5f}, -1), glass({0, 1, 0, 0.5f}, 1), wall};
    // Blue (0, 0, 1) under half green gives (0, 0.5, 0.5), and half red over that gives (0.5,
    // 0.25, 0.25), or 128, 64, 64. Blending the two panes in submitted order would give 64, 128,
    // 64 instead.
    const PixelBuffer px = Draw(View(), items);
    // blue wall, then green at 50 %, then red at 50 %.
    EXPECT_TRUE(PixelNear(px, kMid, kMid, {128, 64, 64, 255}, 2));
    // Transparent items do not write depth: an opaque box drawn "later" behind glass still shows.
    EXPECT_TRUE(PixelNear(Draw(View(), {glass({1, 0, 0, 0.5f}, -1), wall}), kMid, kMid, {128, 0, 128, 255}, 2));
}

TEST_F(Renderer3DTest, OpaqueItemsAreGroupedToKeepStateChangesFew) {
    std::vector<DrawItem> items;
    for (int i = 0; i < 6; ++i) {
        // Mesh and lighting both alternate, so drawing in submitted order would switch programs
        // for each item.
        DrawItem item = Item(i % 2 ? box_ : quad_, glm::vec4(1), At({float(i) - 3, 0, 0}));
        item.material.unlit = i % 2 == 0;
        items.push_back(item);
    }
    SkyParams sky;
    sky.on = true;
    renderer_.Draw(View(), {}, {}, sky, items);
    // Grouping reorders the items but does not merge them, so each still costs a call. Programs
    // drop from the 7 of submitted order, sky included, to 3.
    EXPECT_EQ(renderer_.LastStats().drawCalls, 7) << "six items and the sky";
    EXPECT_EQ(renderer_.LastStats().programChanges, 3) << "lit, unlit, sky";
    EXPECT_EQ(renderer_.LastStats().textureChanges, 1) << "all untextured";
}

TEST_F(Renderer3DTest, ViewportLimitsClearAndDrawing) {
    ViewParams whole = View();
    // Paints the whole target blue first, so that pixels the second draw leaves alone can be
    // recognised.
    whole.clear = {0, 0, 1, 1};
    Draw(whole, {});
    ViewParams left = View();
    // The viewport is 24 pixels wide, so the view axis moves to column 12. The box is only about
    // two pixels wide there, which makes the centring check a tight one.
    left.viewportPx = {0, 0, kMid, kSide};
    left.clear = {1, 0, 0, 1};
    DrawItem box = Item(box_, glm::vec4(0, 1, 0, 1), At({0, 0, 5}));
    box.material.unlit = true;
    const PixelBuffer px = Draw(left, {box});
    EXPECT_TRUE(PixelNear(px, 1, 1, {255, 0, 0, 255})) << "left half cleared";
    EXPECT_TRUE(PixelNear(px, kSide - 2, 1, {0, 0, 255, 255})) << "right half untouched";
    EXPECT_TRUE(PixelNear(px, kMid / 2, kMid, {0, 255, 0, 255})) << "box centred in the left view";
}

TEST_F(Renderer3DTest, BillboardsFaceTheCameraAsSoftDots) {
    ViewParams v = View({3, 2, -4});  // an oblique camera: a world-aligned quad would be skewed
    v.clearColor = true;
    Draw(v, {});
    constexpr float kDotSize = 4.0f;
    // Both dots share one place and each adds half red, which sums to 255. Ordinary alpha blending
    // would stop at 0.75, or 191.
    const std::vector<Billboard> dots = {{{0, 0, 0}, kDotSize, {1, 0, 0, 0.5f}, 0},
                                         {{0, 0, 0}, kDotSize, {1, 0, 0, 0.5f}, 30}};
    renderer_.DrawBillboards(v, dots, BlendMode::Additive);
    PixelBuffer px = target_.ReadPixels(0, 0, kSide, kSide, 4);
    EXPECT_TRUE(PixelNear(px, kMid, kMid, {255, 0, 0, 255}, 2)) << "two additive halves";
    // Near the square's corner (0.85 of the half size on both axes) the round dot has faded out.
    const float pxPerUnit = 0.5f * kSide / (glm::tan(glm::radians(30.0f)) * glm::length(glm::vec3(3, 2, -4)));
    const int corner = kMid + static_cast<int>(0.5f * kDotSize * pxPerUnit * 0.85f);
    EXPECT_TRUE(PixelNear(px, corner, corner, {0, 0, 0, 255})) << "the square's corner stays clear";
    // Both dots go out in a single call.
    EXPECT_EQ(renderer_.LastStats().drawCalls, 1);

    // Wipes the additive result, so the next dot blends over black.
    Draw(v, {});
    const std::vector<Billboard> one = {{{0, 0, 0}, kDotSize, {0, 1, 0, 0.5f}, 0}};
    renderer_.DrawBillboards(v, one, BlendMode::Alpha);
    px = target_.ReadPixels(0, 0, kSide, kSide, 4);
    // Half green over black is 128. The expected alpha of 255 means that blending must leave the
    // target opaque.
    EXPECT_TRUE(PixelNear(px, kMid, kMid, {0, 128, 0, 255}, 2));
}

}  // namespace
}  // namespace sq
