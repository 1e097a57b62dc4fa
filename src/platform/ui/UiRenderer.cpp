#include "platform/ui/UiRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneOrder.h"
#include "platform/core/Screen.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorTags.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/WidgetRect.h"

namespace sq {
namespace {

// Below this many pixels per canvas unit a widget axis counts as scaled to nothing.
constexpr float kFlatScale = 1e-5f;
// How close to 1 the widget's own scale must be for text to snap to whole pixels.
constexpr float kUnitScaleTolerance = 1e-4f;

// A rectangle of the canvas placed on the screen: centre, unit axes, and pixels per canvas
// unit along each axis.
struct Placement {
    Vec2 center{0.f};
    Vec2 axisX{1.f, 0.f};
    Vec2 axisY{0.f, 1.f};
    Vec2 scale{0.f};
    bool flat = true;
};

Placement Place(const Rect& box, const Affine2& a, float pixelsPerUnit) {
    Placement p;
    const glm::mat2 m = a.linear * pixelsPerUnit;
    const Vec2 ex = m[0], ey = m[1];
    p.scale = Vec2(glm::length(ex), glm::length(ey));
    p.flat = p.scale.x < kFlatScale || p.scale.y < kFlatScale;
    if (p.flat) return p;
    p.axisX = ex / p.scale.x;
    p.axisY = ey / p.scale.y;
    p.center = a.Apply(box.center()) * pixelsPerUnit;
    return p;
}

// A batch quad at `centerPx` along the placement's axes.
SpriteQuad PlacedQuad(const Placement& p, Vec2 centerPx, Vec2 halfSizePx) {
    SpriteQuad q;
    q.centerPx = centerPx;
    q.halfSizePx = halfSizePx;
    q.axisX = p.axisX;
    q.axisY = p.axisY;
    return q;
}

// The largest rectangle of the sprite's proportions inside `box`, placed by the pivot.
Rect FitAspect(const Rect& box, Vec2 spriteSize, Vec2 pivot) {
    if (spriteSize.x <= 0.f || spriteSize.y <= 0.f || box.width <= 0.f || box.height <= 0.f) return box;
    const float spriteAspect = spriteSize.x / spriteSize.y;
    Vec2 size(box.width, box.height);
    if (box.width / box.height > spriteAspect) {
        size.x = box.height * spriteAspect;
    } else {
        size.y = box.width / spriteAspect;
    }
    const Vec2 pivotPoint(box.x + box.width * pivot.x, box.y + box.height * pivot.y);
    return Rect(pivotPoint - size * pivot, size);
}

bool IsUnitAxisAligned(const glm::mat2& m) {
    return std::abs(m[0][0] - 1.f) < kUnitScaleTolerance && std::abs(m[1][1] - 1.f) < kUnitScaleTolerance &&
           std::abs(m[0][1]) < kUnitScaleTolerance && std::abs(m[1][0]) < kUnitScaleTolerance;
}

}  // namespace

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

UiRenderer& UiRenderer::Install(Scene& scene) {
    UiRenderer& ui = scene.GetOrAddSystem<UiRenderer>();
    scene.GetOrAddSystem<RenderSystem>().drawUi = [&ui](Scene& s) { ui.Draw(s); };
    return ui;
}

void UiRenderer::Draw(Scene& scene) {
    stats_ = {};
    const UiRegistry* registry = scene.GetSystem<UiRegistry>();
    if (!registry) return;
    std::vector<Canvas*> canvases;
    for (Canvas* c : registry->canvases()) {
        if (c->isShown()) canvases.push_back(c);
    }
    if (canvases.empty()) return;
    SceneOrder::Sort(canvases);  // equal sorting orders draw in scene order
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    if (!batch_) batch_ = std::make_unique<SpriteBatch>();

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Screen positions are in Screen's pixels; a denser framebuffer scales them up.
    const float density = static_cast<float>(viewport[2]) / static_cast<float>(std::max(1, Screen::width()));
    clip_.reset();
    batch_->Begin(Int2(viewport[2], viewport[3]));
    for (Canvas* canvas : canvases) {
        ++stats_.canvases;
        // A shown canvas sits on an object active in the hierarchy; below it, own flags suffice.
        DrawTree(canvas->gameObject(), Affine2{}, canvas->scaleFactor() * density);
    }
    batch_->End();
    clip_.reset();
    stats_.drawCalls = batch_->LastDrawCalls();

    // Atlases the font cache has replaced are held only here now.
    for (auto it = atlasTextures_.begin(); it != atlasTextures_.end();) {
        it = it->second.atlas.use_count() == 1 ? atlasTextures_.erase(it) : std::next(it);
    }
}

void UiRenderer::DrawTree(SceneObject& object, const Affine2& parent, float pixelsPerUnit) {
    if (!object.activeSelf()) return;
    Affine2 a = parent;
    const WidgetRect* rect = object.GetComponent<WidgetRect>();
    if (rect && !object.GetComponent<Canvas>()) a = parent * WidgetGeometry::LocalAffine(*rect);
    if (rect) {
        for (const auto& c : object.components()) {
            if (!c->isShown()) continue;
            try {
                if (auto* image = dynamic_cast<Image*>(c.get())) {
                    DrawImage(*image, *rect, a, pixelsPerUnit);
                } else if (auto* raw = dynamic_cast<RawImage*>(c.get())) {
                    DrawRawImage(*raw, *rect, a, pixelsPerUnit);
                } else if (auto* text = dynamic_cast<Text*>(c.get())) {
                    DrawText(*text, *rect, a, pixelsPerUnit);
                }
            } catch (const std::exception& e) {
                if (c->FirstReport("ui draw")) Log::Error("{} can't be drawn: {}", c->DebugName(), e.what());
            }
        }
    }
    const RectMask* mask = rect ? object.GetComponent<RectMask>() : nullptr;
    const std::optional<Rect> outer = clip_;
    const bool masking = mask && mask->isShown() && !object.children().empty();
    if (masking) {
        // The screen box round the mask's (possibly turned) rectangle, inside any outer mask.
        const Rect box = rect->canvasRect();
        Vec2 lo(1e30f), hi(-1e30f);
        for (const Vec2 corner : {Vec2(box.x, box.y), Vec2(box.xMax(), box.y), Vec2(box.x, box.yMax()),
                                  Vec2(box.xMax(), box.yMax())}) {
            const Vec2 p = a.Apply(corner) * pixelsPerUnit;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        lo = glm::floor(lo);
        hi = glm::ceil(hi);
        if (outer) {
            lo = glm::max(lo, Vec2(outer->x, outer->y));
            hi = glm::min(hi, Vec2(outer->xMax(), outer->yMax()));
        }
        SetClip(Rect(lo, glm::max(hi - lo, Vec2(0.f))));
    }
    for (SceneObject* child : object.children()) {
        // A canvas inside a canvas is drawn in its own turn, by its own sorting order.
        if (child->GetComponent<Canvas>()) continue;
        DrawTree(*child, a, pixelsPerUnit);
    }
    if (masking) SetClip(outer);
}

void UiRenderer::SetClip(const std::optional<Rect>& clip) {
    clip_ = clip;
    if (!clip) {
        batch_->SetClip(std::nullopt);
        return;
    }
    batch_->SetClip(glm::ivec4(static_cast<int>(clip->x), static_cast<int>(clip->y), static_cast<int>(clip->width),
                               static_cast<int>(clip->height)));
}

void UiRenderer::DrawImage(Image& image, const WidgetRect& rect, const Affine2& a, float pixelsPerUnit) {
    if (image.color.a <= 0.f) return;
    Rect box = rect.canvasRect();
    const Sprite* sprite = image.sprite.get();
    if (sprite && image.preserveAspect) box = FitAspect(box, sprite->rect().size(), rect.pivot);
    if (!(box.width > 0.f && box.height > 0.f)) return;
    const Placement p = Place(box, a, pixelsPerUnit);
    if (p.flat) return;
    SpriteQuad q = PlacedQuad(p, p.center, Vec2(box.width, box.height) * 0.5f * p.scale);
    q.color = image.color.ToVec4();
    const float shapeScale = std::min(p.scale.x, p.scale.y);
    q.cornerRadiusPx = image.cornerRadius * shapeScale;
    q.softnessPx = image.softness * shapeScale;
    q.ringPx = image.ringWidth * shapeScale;
    if (sprite) {
        q.texture = &sprite->texture()->gpu();
        q.uv = sprite->uv();
    }
    batch_->Draw(q);
    ++stats_.graphics;
    ++stats_.quads;
}

void UiRenderer::DrawRawImage(const RawImage& image, const WidgetRect& rect, const Affine2& a, float pixelsPerUnit) {
    if (image.color.a <= 0.f) return;
    const Rect box = rect.canvasRect();
    if (!(box.width > 0.f && box.height > 0.f)) return;
    // A render texture no camera has drawn into yet has nothing to show.
    const Texture* texture = image.hasTexture() ? image.GpuTexture() : nullptr;
    if (image.hasTexture() && !texture) return;
    const Placement p = Place(box, a, pixelsPerUnit);
    if (p.flat) return;
    SpriteQuad q = PlacedQuad(p, p.center, Vec2(box.width, box.height) * 0.5f * p.scale);
    q.color = image.color.ToVec4();
    q.texture = texture;
    q.uv = image.uv();
    batch_->Draw(q);
    ++stats_.graphics;
    ++stats_.quads;
}

void UiRenderer::DrawText(Text& text, const WidgetRect& rect, const Affine2& a, float pixelsPerUnit) {
    if (text.text.empty() || text.color.a <= 0.f || !(text.fontSize > 0.f)) return;
    const Rect box = rect.canvasRect();
    const Placement p = Place(box, a, pixelsPerUnit);
    if (p.flat) return;

    const std::vector<StyledChar> chars = ColorTags::Parse(text.text, text.color);
    std::vector<uint32_t> codepoints;
    codepoints.reserve(chars.size());
    for (const StyledChar& c : chars) codepoints.push_back(c.codepoint);
    // Glyphs are rasterised at the size they appear before the widget's own scale, so a tween
    // that scales a label reuses one atlas.
    const float pixels = text.fontSize * pixelsPerUnit;
    const int atlasSize = UiFonts::AtlasPixelSize(pixels);
    const std::shared_ptr<const FontAtlas> atlas = UiFonts::Atlas(text.font, atlasSize, codepoints);
    const Texture& texture = AtlasTexture(atlas);

    TextLayoutOptions options;
    options.box = Vec2(box.width, box.height) * pixelsPerUnit;
    options.alignment = text.alignment;
    options.lineSpacing = text.lineSpacing;
    options.scale = atlasSize == UiFonts::kMaxPixelSize ? pixels / static_cast<float>(atlasSize) : 1.f;
    const TextLayoutResult laid = TextLayout::Layout(*atlas, chars, options);

    // Layout pixels to screen pixels: the widget's own turn and scale on top of the canvas scale.
    const Vec2 unit = p.scale / pixelsPerUnit;
    Vec2 origin = a.Apply(Vec2(box.x, box.y)) * pixelsPerUnit;
    if (IsUnitAxisAligned(a.linear)) origin = glm::round(origin);  // whole pixels keep glyphs sharp
    bool drew = false;
    for (const LaidGlyph& g : laid.glyphs) {
        if (g.color.a <= 0.f) continue;  // hidden characters keep their place but draw nothing
        const Vec2 center(g.rect.x + 0.5f * g.rect.z, g.rect.y + 0.5f * g.rect.w);
        const Vec2 centerPx =
            origin + p.axisX * (center.x * unit.x) + p.axisY * (center.y * unit.y);
        SpriteQuad q = PlacedQuad(p, centerPx, 0.5f * Vec2(g.rect.z, g.rect.w) * unit);
        q.uv = g.uv;
        q.color = g.color.ToVec4();
        q.texture = &texture;
        batch_->Draw(q);
        ++stats_.quads;
        drew = true;
    }
    if (drew) ++stats_.graphics;
}

const Texture& UiRenderer::AtlasTexture(const std::shared_ptr<const FontAtlas>& atlas) {
    AtlasTextureEntry& e = atlasTextures_[atlas.get()];
    if (!e.texture) {
        const PixelBuffer& px = atlas->AtlasPixels();
        e.atlas = atlas;
        e.texture = std::make_unique<Texture>(px.width, px.height, TextureFormat::R8, px.data.data());
    }
    return *e.texture;
}

}  // namespace sq
