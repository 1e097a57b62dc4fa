// The scene's look through the whole render system: multisampled captures, the sun's shadow map,
// lanterns at night, and the choice of quality when frames run long.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Capture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshAsset.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PointLight.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screenshot.h"
#include "platform/render/ShadowCasterCache.h"
#include "platform/ui/RawImage.h"
#include "support/HeadlessGl.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

constexpr int kSide = 96;  // the capture's size in pixels

glm::ivec4 Pixel(const Texture2D& t, int x, int y) {
    const auto px = t.GetPixelsRGBA(x, y, 1, 1);
    return glm::ivec4(px[0], px[1], px[2], px[3]);
}

class SceneLookTest : public test::SceneFixture {
public:
    static void SetUpTestSuite() {
        RegisterRenderTypes();
        gl_ = test::OpenHeadlessGl(kSide, kSide);
    }
    static void TearDownTestSuite() { gl_.reset(); }

protected:
    SceneLookTest() {
        const auto fb = gl_->DrawableSizePx();
        render_ = &scene().GetOrAddSystem<RenderSystem>();
        render_->EnableGl(fb.x, fb.y);
        target_ = std::make_shared<RenderTexture>(kSide, kSide);
    }

    // A camera drawing into the capture texture from `eye` along `forward`.
    Camera& MakeCamera(Vec3 eye, Vec3 forward, CameraClear clear = CameraClear::SolidColor) {
        SceneObject& o = scene().CreateObject("Camera");
        o.SetTag("MainCamera");
        o.transform().SetPosition(eye);
        o.transform().SetRotation(LookRotation(forward, std::abs(forward.y) > 0.99f ? Vec3(0, 0, 1) : kVecUp));
        Camera& cam = *o.AddComponent<Camera>();
        cam.clearFlags = clear;
        cam.backgroundColor = kColorBlack;
        cam.targetTexture = target_;
        return cam;
    }
    // A box of `size` whose bottom centre is at `base`.
    MeshRenderer& MakeBox(const char* name, Vec3 base, Vec3 size, Color color, bool unlit, float yaw = 0.f) {
        SceneObject& o = scene().CreateObject(name);
        o.transform().SetPosition(base + Vec3(0.f, size.y * 0.5f, 0.f));
        o.transform().SetRotation(AngleAxis(yaw, kVecUp));
        MeshRenderer& r = *o.AddComponent<MeshRenderer>();
        std::vector<MeshData> subs;
        subs.push_back(MeshData::Box(size).MakeFlat());
        r.mesh = std::make_shared<MeshAsset>(name, std::move(subs));
        auto m = std::make_shared<Material>();
        m->color = color;
        m->unlit = unlit;
        r.SetMaterials({m});
        return r;
    }
    // The sun shining towards `along` (from the opposite side).
    void MakeSun(Vec3 along) {
        SceneObject& o = scene().CreateObject("Sun");
        o.transform().SetRotation(LookRotation(along));
        Light& l = *o.AddComponent<Light>();
        l.color = kColorWhite;
        l.intensity = 0.6f;
    }
    // Multisampling (0 = off) and the sun's shadow map for the frames that follow.
    void SetLook(int samples, bool shadowMap) {
        RenderQuality q;
        q.samples = samples;
        q.shadowMap = shadowMap;
        render_->SetQuality(q);
    }
    std::shared_ptr<Texture2D> Capture() {
        StepFrames(1);
        return ReadRenderTexture(*target_, Int2(kSide, kSide));
    }
    // Where a world point lands in the capture (pixels from the bottom-left).
    static glm::ivec2 At(const Camera& cam, Vec3 world) {
        const Vec3 v = cam.WorldToViewportPoint(world);
        return glm::ivec2(static_cast<int>(v.x * kSide), static_cast<int>(v.y * kSide));
    }

    RenderSystem* render_ = nullptr;
    std::shared_ptr<RenderTexture> target_;
    static inline std::unique_ptr<GlContext> gl_;
};

// Captured pixels are the resolved ones: with multisampling the red box's slanted edges blend
// into the black behind it, without it every pixel is one or the other.
TEST_F(SceneLookTest, TheCaptureOfAMultisampledViewHasBlendedEdges) {
    Camera& cam = MakeCamera(Vec3(0, 0, -4), Vec3(0, 0, 1));
    (void)cam;
    MakeBox("RedBox", Vec3(0, -1, 0), Vec3(2, 2, 2), Color(1, 0, 0, 1), true, 30.f);
    struct Case {
        int samples;
        bool blended;
    };
    for (const Case c : {Case{4, true}, Case{0, false}, Case{4, true}}) {
        SCOPED_TRACE(c.samples);
        SetLook(c.samples, false);
        const auto picture = Capture();
        int red = 0, black = 0, between = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const glm::ivec4 p = Pixel(*picture, x, y);
                if (p == glm::ivec4(255, 0, 0, 255)) {
                    ++red;
                } else if (p == glm::ivec4(0, 0, 0, 255)) {
                    ++black;
                } else {
                    ++between;
                    EXPECT_EQ(p.g, 0) << "only red and black mix at the edge";
                }
            }
        }
        EXPECT_GT(red, kSide * kSide / 10) << "the box fills the middle";
        EXPECT_GT(black, kSide * kSide / 10) << "and black shows round it";
        if (c.blended) {
            EXPECT_GT(between, kSide / 2) << "its edges are smoothed";
        } else {
            EXPECT_EQ(between, 0) << "no anti-aliasing: hard edges";
        }
        EXPECT_EQ(target_->samples(), c.samples);
    }
}

// Cameras drawing to the screen go through the multisampled target, which lands on the screen
// resolved: the same picture as without it, edges aside.
TEST_F(SceneLookTest, TheScreensMultisampledViewLandsOnTheScreen) {
    Screen::SetSize(kSide, kSide);
    Camera& cam = MakeCamera(Vec3(0, 0, -4), Vec3(0, 0, 1));
    cam.targetTexture = nullptr;
    MakeBox("RedBox", Vec3(0, -1, 0), Vec3(2, 2, 2), Color(1, 0, 0, 1), true, 30.f);
    for (const int samples : {4, 0}) {
        SCOPED_TRACE(samples);
        SetLook(samples, false);
        StepFrames(1);
        const auto fb = gl_->DrawableSizePx();
        const PixelBuffer px = ReadFramebuffer(0, glm::ivec4(0, 0, fb.x, fb.y), 4);
        const uint8_t* centre = px.At(fb.x / 2, fb.y / 2);
        EXPECT_EQ(glm::ivec4(centre[0], centre[1], centre[2], centre[3]), glm::ivec4(255, 0, 0, 255));
        const uint8_t* corner = px.At(1, 1);
        EXPECT_EQ(glm::ivec4(corner[0], corner[1], corner[2], corner[3]), glm::ivec4(0, 0, 0, 255));
    }
}

// A camera over the others that clears depth only (effects on a layer of their own) and sees
// nothing now changes nothing; a camera drawn after it still finds the depth cleared, so what it
// draws lands on top of the wall before it.
TEST_F(SceneLookTest, AnEmptyDepthOnlyCameraStillClearsDepthForACameraAfterIt) {
    constexpr int kEffectsLayer = 10, kLastLayer = 11;
    Camera& main = MakeCamera(Vec3(0, 0, -4), Vec3(0, 0, 1));
    main.cullingMask = ~((1 << kEffectsLayer) | (1 << kLastLayer));
    MakeBox("Wall", Vec3(0, -2, 0), Vec3(4, 4, 0.2f), Color(1, 0, 0, 1), true);
    Camera& effects = MakeCamera(Vec3(0, 0, -4), Vec3(0, 0, 1), CameraClear::DepthOnly);
    effects.gameObject().SetTag("Untagged");
    effects.depth = 1.f;
    effects.cullingMask = 1 << kEffectsLayer;
    struct Case {
        bool cameraAfter;
        glm::ivec4 centre;
    };
    for (const Case c : {Case{false, {255, 0, 0, 255}}, Case{true, {0, 255, 0, 255}}}) {
        SCOPED_TRACE(c.cameraAfter);
        if (c.cameraAfter) {
            Camera& after = MakeCamera(Vec3(0, 0, -4), Vec3(0, 0, 1), CameraClear::Nothing);
            after.gameObject().SetTag("Untagged");
            after.depth = 2.f;
            after.cullingMask = 1 << kLastLayer;
            MeshRenderer& behind = MakeBox("Behind", Vec3(0, -0.5f, 2), Vec3(1, 1, 1), Color(0, 1, 0, 1), true);
            behind.gameObject().SetLayer(kLastLayer);
        }
        for (const int samples : {4, 0}) {
            SCOPED_TRACE(samples);
            SetLook(samples, false);
            EXPECT_EQ(Pixel(*Capture(), kSide / 2, kSide / 2), c.centre);
        }
    }
}

// A 2 m pillar on flat ground under a sun 45 degrees up in the east (+x) throws a 2 m shadow to
// the west; north, south and east of it the ground is lit. Without the shadow map it is lit all
// round.
TEST_F(SceneLookTest, TheSunsShadowLandsWhereItsDirectionPutsIt) {
    const Camera& cam = MakeCamera(Vec3(0, 12, 0), Vec3(0, -1, 0));
    MakeBox("Ground", Vec3(0, -0.1f, 0), Vec3(30, 0.1f, 30), kColorWhite, false);
    MakeBox("Pillar", Vec3(0, 0, 0), Vec3(1, 2, 1), Color(0.9f, 0.3f, 0.3f, 1), false);
    MakeSun(Normalize(Vec3(-1, -1, 0)));
    struct Spot {
        const char* where;
        Vec3 world;
        bool shaded;
    };
    const Spot spots[] = {
        {"west, 1 m out", Vec3(-1.0f, 0, 0), true},
        {"west, 2 m out", Vec3(-2.2f, 0, 0.2f), true},
        {"west, beyond the shadow's tip", Vec3(-3.2f, 0, 0), false},
        {"east", Vec3(1.5f, 0, 0), false},
        {"north", Vec3(0, 0, 1.5f), false},
        {"south", Vec3(0, 0, -1.5f), false},
    };
    for (const bool shadowMap : {true, false}) {
        SCOPED_TRACE(shadowMap ? "shadow map" : "no shadow map");
        SetLook(0, shadowMap);
        const auto picture = Capture();
        const glm::ivec2 litPx = At(cam, Vec3(0, 0, 3.f));
        const int lit = Pixel(*picture, litPx.x, litPx.y).g;
        EXPECT_GT(lit, 200) << "lit ground";
        for (const Spot& s : spots) {
            SCOPED_TRACE(s.where);
            const glm::ivec2 px = At(cam, s.world);
            const int g = Pixel(*picture, px.x, px.y).g;
            if (s.shaded && shadowMap) {
                EXPECT_LT(g, lit - 60) << "in the pillar's shadow";
            } else {
                EXPECT_NEAR(g, lit, 3) << "in the sun";
            }
        }
        EXPECT_EQ(render_->lastStats().shadowCasters > 0, shadowMap);
    }
}

// Casters that stand still are kept in a map of their own while others move over it: a shadow
// follows its caster whether it has been still long enough to be kept or is on the move, nothing
// is left behind where a caster was, and the still one's shadow stays put meanwhile.
TEST_F(SceneLookTest, AShadowFollowsItsCasterAsItStopsAndMovesAgain) {
    const Camera& cam = MakeCamera(Vec3(0, 12, 0), Vec3(0, -1, 0));
    MakeBox("Ground", Vec3(0, -0.1f, 0), Vec3(30, 0.1f, 30), kColorWhite, false);
    MakeBox("Still", Vec3(0, 0, -2.5f), Vec3(1, 2, 1), Color(0.9f, 0.3f, 0.3f, 1), false);
    MeshRenderer& mover = MakeBox("Mover", Vec3(0, 0, 2.5f), Vec3(1, 2, 1), Color(0.3f, 0.3f, 0.9f, 1), false);
    MakeSun(Normalize(Vec3(-1, -1, 0)));
    SetLook(0, true);
    // A 2 m pillar's shadow reaches 1.5 m west of its west face (the sun is 45 degrees up).
    auto shadeAt = [&](const Texture2D& picture, Vec3 world) {
        const glm::ivec2 px = At(cam, world);
        return Pixel(picture, px.x, px.y).g;
    };
    const float moverZ = 2.5f;
    struct Step {
        const char* what;
        float moverX;  // where the mover stands this frame
        int frames;    // frames it stands there before the picture
    };
    const Step steps[] = {
        {"both kept", 0.f, ShadowCasterCache::kStillFrames + 3},
        {"the kept one starts moving", 4.f, 1},
        {"moving on", 5.5f, 1},
        {"at rest long enough to be kept", 5.5f, ShadowCasterCache::kStillFrames + 3},
        {"back where it started", 0.f, 1},
        {"and kept there", 0.f, ShadowCasterCache::kStillFrames + 3},
    };
    float lastX = 0.f;
    std::vector<float> visited;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        mover.transform().SetPosition(Vec3(st.moverX, 1.f, moverZ));
        StepFrames(st.frames - 1);
        const auto picture = Capture();
        const int lit = shadeAt(*picture, Vec3(-4.f, 0, 0));
        EXPECT_GT(lit, 200) << "lit ground";
        EXPECT_LT(shadeAt(*picture, Vec3(-1.f, 0, -2.5f)), lit - 60) << "the still caster's shadow";
        EXPECT_LT(shadeAt(*picture, Vec3(st.moverX - 1.f, 0, moverZ)), lit - 60) << "the mover's shadow";
        EXPECT_LT(shadeAt(*picture, Vec3(st.moverX - 2.f, 0, moverZ)), lit - 60) << "the mover's shadow";
        for (const float x : visited) {
            for (const float out : {1.f, 2.f}) {
                const float spot = x - out;
                // Skipped where the mover or its shadow is now (2 m west of its east face).
                if (spot > st.moverX - 2.6f && spot < st.moverX + 0.6f) continue;
                EXPECT_NEAR(shadeAt(*picture, Vec3(spot, 0, moverZ)), lit, 3) << "where it stood at x=" << x;
            }
        }
        if (lastX != st.moverX) {
            EXPECT_GT(render_->lastStats().shadowCastersDrawn, 0) << "a caster that moved is drawn again";
        }
        lastX = st.moverX;
        visited.push_back(st.moverX);
    }
    StepFrames(1);
    EXPECT_EQ(render_->lastStats().shadowCastersDrawn, 0) << "nothing moved: the kept map serves";
}

// Blob shadows are the fallback: drawn only while there is no shadow map.
TEST_F(SceneLookTest, ABlobShadowShowsOnlyWithoutTheShadowMap) {
    const Camera& cam = MakeCamera(Vec3(0, 12, 0), Vec3(0, -1, 0));
    MakeBox("Ground", Vec3(0, -0.1f, 0), Vec3(30, 0.1f, 30), kColorWhite, true);
    MeshRenderer& blob = MakeBox("Blob", Vec3(2, 0, 0), Vec3(1, 0.01f, 1), kColorBlack, true);
    blob.shadowFallback = true;
    for (const bool shadowMap : {false, true}) {
        SCOPED_TRACE(shadowMap ? "shadow map" : "no shadow map");
        SetLook(0, shadowMap);
        const auto picture = Capture();
        const glm::ivec2 px = At(cam, Vec3(2, 0, 0));
        EXPECT_EQ(Pixel(*picture, px.x, px.y).r, shadowMap ? 255 : 0);
    }
}

// A lantern lights the ground round it at night; by day it is out.
TEST_F(SceneLookTest, ANightLanternLightsTheGroundRoundItOnlyAtNight) {
    const Camera& cam = MakeCamera(Vec3(0, 12, 0), Vec3(0, -1, 0));
    MakeBox("Ground", Vec3(0, -0.1f, 0), Vec3(30, 0.1f, 30), Color(0.5f, 0.5f, 0.5f, 1), false);
    SceneObject& env = scene().CreateObject("Environment");
    Environment& e = *env.AddComponent<Environment>();
    e.fog = false;
    SceneObject& lamp = scene().CreateObject("Lantern");
    lamp.transform().SetPosition(Vec3(-2, 1, 0));
    PointLight& light = *lamp.AddComponent<PointLight>();
    light.range = 3.f;
    SetLook(0, false);
    struct Case {
        const char* when;
        float exposure;
        bool lit;
    };
    for (const Case c : {Case{"day", e.dayExposure, false}, Case{"night", e.nightExposure, true}}) {
        SCOPED_TRACE(c.when);
        e.skyMaterial().SetFloat("_Exposure", c.exposure);
        const auto picture = Capture();
        const glm::ivec2 under = At(cam, Vec3(-2, 0, 0));
        const glm::ivec2 away = At(cam, Vec3(2, 0, 0));
        const glm::ivec4 near = Pixel(*picture, under.x, under.y);
        const glm::ivec4 far = Pixel(*picture, away.x, away.y);
        if (c.lit) {
            EXPECT_GT(near.r, far.r + 40) << "a warm pool of light under it";
            EXPECT_GT(near.r - far.r, near.b - far.b) << "warm: more red than blue";
        } else {
            EXPECT_EQ(near, far);
        }
        EXPECT_EQ(render_->lastStats().pointLights, c.lit ? 1 : 0);
    }
}

// A camera whose texture UI images hold but none shows (a hidden live view) goes on drawing for
// a moment, then stops; shown again, it draws the scene as it is in that very frame. A texture
// no image holds (a capture like the ones above) is drawn every frame.
TEST_F(SceneLookTest, AViewHeldOnlyByHiddenImagesStopsDrawingUntilShown) {
    const Camera& cam = MakeCamera(Vec3(0, 12, 0), Vec3(0, -1, 0));
    MeshRenderer& box = MakeBox("RedBox", Vec3(-3, 0, 0), Vec3(2, 1, 2), Color(1, 0, 0, 1), true);
    SetLook(0, false);
    const int graceFrames = static_cast<int>(std::ceil(RenderSystem::kHiddenViewGraceSeconds / step()));
    auto redAt = [&](const Texture2D& picture, Vec3 world) {
        const glm::ivec2 px = At(cam, world);
        return Pixel(picture, px.x, px.y).r == 255;
    };

    StepFrames(graceFrames + 2);
    EXPECT_EQ(render_->lastStats().camerasSkipped, 0) << "held by nobody: drawn";

    SceneObject& ui = scene().CreateObject("LiveView");
    RawImage& image = *ui.AddComponent<RawImage>();
    image.SetTexture(target_);
    ui.SetActive(false);
    StepFrames(graceFrames - 1);
    EXPECT_EQ(render_->lastStats().camerasSkipped, 0) << "still drawn just after it was hidden";
    StepFrames(3);
    EXPECT_EQ(render_->lastStats().camerasSkipped, 1) << "hidden for longer: not drawn";

    // Moved while nobody looks: the texture keeps the old picture...
    box.transform().SetPosition(Vec3(3, 0.5f, 0));
    auto picture = Capture();
    EXPECT_TRUE(redAt(*picture, Vec3(-3, 0, 0)));
    EXPECT_FALSE(redAt(*picture, Vec3(3, 0, 0)));
    // ...and shows the new one in the frame it is shown again.
    ui.SetActive(true);
    picture = Capture();
    EXPECT_EQ(render_->lastStats().camerasSkipped, 0);
    EXPECT_FALSE(redAt(*picture, Vec3(-3, 0, 0)));
    EXPECT_TRUE(redAt(*picture, Vec3(3, 0, 0)));

    // Letting go of the texture (another texture, or the image gone) makes it a plain capture.
    ui.SetActive(false);
    StepFrames(graceFrames + 2);
    EXPECT_EQ(render_->lastStats().camerasSkipped, 1);
    image.ClearTexture();
    StepFrames(1);
    EXPECT_EQ(render_->lastStats().camerasSkipped, 0);
    image.SetTexture(target_);
    StepFrames(graceFrames + 2);
    EXPECT_EQ(render_->lastStats().camerasSkipped, 1);
    scene().Destroy(ui);
    StepFrames(2);
    EXPECT_EQ(render_->lastStats().camerasSkipped, 0);
}

// Frames that run long switch the look to the low quality, once; a quality set by hand stays.
TEST_F(SceneLookTest, SlowFramesLowerTheQualityUnlessItWasSetByHand) {
    EXPECT_TRUE(render_->autoQuality());
    EXPECT_TRUE(render_->quality().shadowMap);
    EXPECT_GT(render_->quality().samples, 0);
    for (int i = 0; i < FrameTimeWatch::kDefaultWarmup + FrameTimeWatch::kDefaultWindow; ++i) {
        render_->NoteFrameTime(1.0 / 60.0);
    }
    EXPECT_TRUE(render_->quality().shadowMap) << "60 frames a second keep the full look";
    for (int i = 0; i < FrameTimeWatch::kDefaultWindow; ++i) render_->NoteFrameTime(0.05);
    EXPECT_FALSE(render_->quality().shadowMap);
    EXPECT_EQ(render_->quality().samples, 0);

    RenderSystem manual;
    RenderQuality full;
    manual.SetQuality(full);
    EXPECT_FALSE(manual.autoQuality());
    for (int i = 0; i < 400; ++i) manual.NoteFrameTime(0.05);
    EXPECT_TRUE(manual.quality().shadowMap);
}

}  // namespace
}  // namespace sq
