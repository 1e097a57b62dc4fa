#pragma once
#include <memory>

#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"

namespace sq {

class RenderTexture;
class Texture;
class Texture2D;

/// A widget that shows a texture as it is, tinted by its colour: a camera's render texture (a
/// live view) or a CPU texture (a photo). A part of it is picked by a uv rectangle. Without a
/// texture it is a plain colour; with a render texture no camera has drawn into yet, nothing.
class RawImage : public Graphic {
public:
    static constexpr const char* kTypeName = "RawImage";
    static void Describe(TypeBuilder<RawImage>& t);

    /// The part of the texture shown: x, y from its bottom-left and size, in 0..1 of the texture.
    Rect uvRect{0.f, 0.f, 1.f, 1.f};

    /// Shows a camera's render texture (replaces any CPU texture).
    void SetTexture(std::shared_ptr<RenderTexture> texture);
    /// Shows a CPU texture (replaces any render texture).
    void SetTexture(std::shared_ptr<Texture2D> texture);
    /// Shows no texture: a plain colour.
    void ClearTexture();
    const std::shared_ptr<RenderTexture>& renderTexture() const { return renderTexture_; }
    const std::shared_ptr<Texture2D>& texture2D() const { return texture2D_; }
    bool hasTexture() const { return renderTexture_ || texture2D_; }
    /// Size of the texture in pixels, (0, 0) without one.
    Int2 textureSize() const;
    /// The GPU texture to draw, or null when there is nothing to show yet. Needs a GL context.
    const Texture* GpuTexture() const;
    /// uvRect as u0, v0 (bottom-left) and u1, v1 (top-right).
    Vec4 uv() const { return Vec4(uvRect.x, uvRect.y, uvRect.x + uvRect.width, uvRect.y + uvRect.height); }

    ~RawImage() override;
    /// Tell the render texture whether it is on screen (its camera draws only while it is).
    void OnShown() override;
    void OnHidden() override;

private:
    void HoldRenderTexture(std::shared_ptr<RenderTexture> texture);

    std::shared_ptr<RenderTexture> renderTexture_;
    std::shared_ptr<Texture2D> texture2D_;
    bool viewing_ = false;  // counted as a viewer of renderTexture_
};

}  // namespace sq
