#pragma once
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/core/SceneSystem.h"
#include "platform/math/Math.h"
#include "platform/ui/WidgetGeometry.h"

namespace sq {

class Canvas;
class FontAtlas;
class Image;
class RawImage;
class SceneObject;
class SpriteBatch;
class Text;
class Texture;
class WidgetRect;

/// Draws the UI on top of the cameras: every shown canvas in sorting order (lower first, then
/// scene order), and inside a canvas its widgets in hierarchy order, parents under their
/// children. Images are sprites or colour shapes, raw images their texture, texts are glyphs of
/// UiFonts; each widget turns and scales about its pivot with its object's local rotation and
/// scale, and carries its children along. Below a RectMask, drawing is clipped to the mask's
/// rectangle (the scissor box round it on screen). A widget that cannot be drawn (a font or picture that
/// fails) logs an error once and is skipped. Needs a current GL context when drawing.
class UiRenderer : public SceneSystem {
public:
    UiRenderer();
    ~UiRenderer() override;

    /// Adds the renderer to the scene and hooks it into the scene's RenderSystem.
    static UiRenderer& Install(Scene& scene);
    /// Draws into the bound framebuffer; its viewport covers the whole screen (a viewport larger
    /// than Screen's size, on a high-density display, scales the UI to it).
    void Draw(Scene& scene);

    /// What the last Draw did.
    struct Stats {
        int canvases = 0;   ///< canvases drawn
        int graphics = 0;   ///< widgets drawn
        int quads = 0;      ///< shapes, pictures and glyphs
        int drawCalls = 0;
    };
    /// Numbers of the last Draw.
    const Stats& lastStats() const { return stats_; }

private:
    void DrawTree(SceneObject& object, const Affine2& parent, float pixelsPerUnit);
    /// Draws the queued quads and clips what follows to `clip` (pixels x, y, w, h), or not at
    /// all when it is empty.
    void SetClip(const std::optional<Rect>& clip);
    void DrawImage(Image& image, const WidgetRect& rect, const Affine2& a, float pixelsPerUnit);
    void DrawRawImage(const RawImage& image, const WidgetRect& rect, const Affine2& a, float pixelsPerUnit);
    void DrawText(Text& text, const WidgetRect& rect, const Affine2& a, float pixelsPerUnit);
    const Texture& AtlasTexture(const std::shared_ptr<const FontAtlas>& atlas);

    struct AtlasTextureEntry {
        std::shared_ptr<const FontAtlas> atlas;  // kept alive while its texture is in use
        std::unique_ptr<Texture> texture;
    };
    std::unique_ptr<SpriteBatch> batch_;
    std::unordered_map<const FontAtlas*, AtlasTextureEntry> atlasTextures_;
    Stats stats_;
    std::optional<Rect> clip_;  // the scissor box in force, pixels
};

}  // namespace sq
