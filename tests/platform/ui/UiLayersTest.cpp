// How the interface's layers cover each other: the shutter flash covers everything (a canvas
// nested in a lower canvas still draws by its own sorting order, and the meadow's flash canvas
// sorts above every other canvas, the quest popup's included), and lock brackets are clipped to
// the viewfinder.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/WidgetRect.h"
#include "support/HeadlessGl.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

constexpr int kW = 54;
constexpr int kH = 96;

class UiLayersTest : public test::SceneFixture {
public:
    static void SetUpTestSuite() {
        gl_ = test::OpenHeadlessGl(kW, kH);
    }
    static void TearDownTestSuite() { gl_.reset(); }

protected:
    SceneObject& MakeCanvas(const char* name, int sortingOrder, SceneObject* parent) {
        SceneObject& o = scene().CreateObject(name, parent);
        WidgetRect* r = o.AddComponent<WidgetRect>();
        r->anchorMin = Vec2(0.f);
        r->anchorMax = Vec2(1.f);
        r->offsetMin = r->offsetMax = Vec2(0.f);
        o.AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return o;
    }
    PixelBuffer Frame() {
        StepFrames(1);
        const auto fb = gl_->DrawableSizePx();
        return ReadFramebuffer(0, glm::ivec4(0, 0, fb.x, fb.y), 4);
    }
    Image& Fill(SceneObject& o, Color c) {
        Image* image = o.AddComponent<Image>();
        image->color = c;
        return *image;
    }
    static inline std::unique_ptr<GlContext> gl_;
};

TEST_F(UiLayersTest, ANestedCanvasDrawsByItsOwnOrderAboveAHigherSibling) {
    Screen::SetSize(kW, kH);
    UiRenderer& ui = UiRenderer::Install(scene());
    (void)ui;
    const auto fb = gl_->DrawableSizePx();
    scene().GetOrAddSystem<RenderSystem>().EnableGl(fb.x, fb.y);
    SceneObject& camera = MakeCanvas("CameraCanvas", 10, nullptr);
    SceneObject& flash = MakeCanvas("Flash", 30, &camera);
    Image& flashImage = Fill(flash, Color(1.f, 1.f, 1.f, 0.f));
    SceneObject& popup = MakeCanvas("PopupCanvas", 12, nullptr);
    Fill(popup, Color(0.f, 0.f, 1.f, 1.f));
    struct Case {
        float flashAlpha;
        glm::ivec4 expected;
    };
    for (const Case c : {Case{0.f, {0, 0, 255, 255}}, Case{1.f, {255, 255, 255, 255}}}) {
        SCOPED_TRACE(c.flashAlpha);
        flashImage.color.a = c.flashAlpha;
        StepFrames(1);
        const PixelBuffer px = ReadFramebuffer(0, glm::ivec4(0, 0, fb.x, fb.y), 4);
        const uint8_t* p = px.At(fb.x / 2, fb.y / 2);
        EXPECT_EQ(glm::ivec4(p[0], p[1], p[2], p[3]), c.expected);
    }
}

// Brackets of targets round the viewfinder's edges show only their part inside it; one beyond
// it shows nothing. Canvas units are screen pixels here.
TEST_F(UiLayersTest, WidgetsBelowAMaskNeverDrawOutsideItsRectangle) {
    Screen::SetSize(kW, kH);
    UiRenderer::Install(scene());
    const auto fb = gl_->DrawableSizePx();
    scene().GetOrAddSystem<RenderSystem>().EnableGl(fb.x, fb.y);
    SceneObject& canvas = MakeCanvas("Canvas", 0, nullptr);
    canvas.GetComponent<Canvas>()->referenceResolution = Vec2(kW, kH);
    const Rect viewfinder(10.f, 20.f, 30.f, 40.f);
    SceneObject& finder = scene().CreateObject("Viewfinder", &canvas);
    WidgetRect* fr = finder.AddComponent<WidgetRect>();
    fr->anchorMin = fr->anchorMax = Vec2(0.f);
    fr->offsetMin = Vec2(viewfinder.x, viewfinder.y);
    fr->offsetMax = Vec2(viewfinder.xMax(), viewfinder.yMax());
    finder.AddComponent<RectMask>();
    SceneObject& icon = scene().CreateObject("Icon", &finder);
    WidgetRect* ir = icon.AddComponent<WidgetRect>();
    ir->anchorMin = ir->anchorMax = Vec2(0.f);
    Fill(icon, Color(0.f, 1.f, 0.f, 1.f));
    // A sibling after the mask is not clipped.
    SceneObject& after = scene().CreateObject("After", &canvas);
    WidgetRect* ar = after.AddComponent<WidgetRect>();
    ar->anchorMin = ar->anchorMax = Vec2(0.f);
    ar->offsetMin = Vec2(44.f, 80.f);
    ar->offsetMax = Vec2(50.f, 90.f);
    Fill(after, Color(0.f, 0.f, 1.f, 1.f));

    struct Case {
        const char* where;
        Rect icon;  // in the viewfinder's own units (from its bottom-left)
        int inside;  // pixels it covers inside the viewfinder
    };
    const Case cases[] = {
        {"inside", Rect(5, 5, 10, 10), 100},
        {"across the right edge", Rect(25, 10, 10, 10), 50},
        {"across the top and left", Rect(-4, 36, 10, 10), 24},
        {"beyond the edge", Rect(40, 50, 10, 10), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ir->offsetMin = Vec2(c.icon.x, c.icon.y);
        ir->offsetMax = Vec2(c.icon.xMax(), c.icon.yMax());
        const PixelBuffer px = Frame();
        int green = 0;
        for (int y = 0; y < fb.y; ++y) {
            for (int x = 0; x < fb.x; ++x) {
                if (px.At(x, y)[1] < 128) continue;
                ++green;
                EXPECT_TRUE(viewfinder.Contains(Vec2(x + 0.5f, y + 0.5f))) << x << ", " << y;
            }
        }
        EXPECT_EQ(green, c.inside);
        EXPECT_EQ(px.At(47, 85)[2], 255) << "what follows the mask draws unclipped";
    }
}

// Every canvas of the meadow with its sorting order (nested ones included).
void Canvases(const nlohmann::json& o, std::vector<std::pair<std::string, int>>& out) {
    for (const auto& c : o.value("components", nlohmann::json::array())) {
        if (c.value("type", "") == "Canvas") {
            out.emplace_back(o.value("id", o.value("name", "")), c.value("fields", nlohmann::json::object()).value("sortingOrder", 0));
        }
    }
    for (const auto& child : o.value("children", nlohmann::json::array())) Canvases(child, out);
}

TEST(MeadowCanvases, TheFlashSortsAboveEveryOtherCanvas) {
    std::ifstream in(std::string(SQ_GAME_ASSETS) + "/scenes/meadow.json");
    ASSERT_TRUE(in) << "the meadow scene";
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::vector<std::pair<std::string, int>> canvases;
    for (const auto& o : scene.at("objects")) Canvases(o, canvases);
    int flash = -1;
    bool popup = false;
    for (const auto& [id, order] : canvases) {
        if (id == "flash") flash = order;
        if (id == "questCanvas") popup = true;
    }
    ASSERT_GE(flash, 0) << "the flash has a canvas of its own";
    EXPECT_TRUE(popup) << "the quest popup's canvas is there";
    for (const auto& [id, order] : canvases) {
        if (id != "flash") {
            EXPECT_LT(order, flash) << id;
        }
    }
}

}  // namespace
}  // namespace sq
