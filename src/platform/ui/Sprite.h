#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/math/Math.h"

namespace sq {

class Texture2D;

/// A picture for image widgets: a rectangle of a CPU texture (with its GPU copy), a pivot and a
/// pixels-per-unit scale. Sprites never change once made; share them by pointer.
class Sprite {
public:
    /// The pixels per unit of pictures that do not say otherwise.
    static constexpr float kDefaultPixelsPerUnit = 100.f;

    /// A sprite showing `rect` (pixels from the texture's bottom-left) of a texture; the pivot is
    /// a fraction of the rectangle. Throws std::invalid_argument for a null texture, a rectangle
    /// that is empty or leaves the texture, or pixelsPerUnit <= 0.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vec2 pivot = Vec2(0.5f),
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);
    /// The whole picture at an asset path (PNG or JPEG under UiAssets' root), shared with every
    /// other user of the same path while one holds it. Throws AssetError.
    static std::shared_ptr<Sprite> Load(std::string_view assetPath);

    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    /// The texture it shows part of.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    /// The shown rectangle of the texture, pixels from its bottom-left.
    const Rect& rect() const { return rect_; }
    /// The pivot as a fraction of the rectangle.
    Vec2 pivot() const { return pivot_; }
    /// Texture pixels per scene unit.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Texture coordinates of the rectangle: u0, v0 at its bottom-left, u1, v1 at its top-right.
    Vec4 uv() const;
    /// The asset path it was loaded from (empty for a sprite made by code).
    const std::string& assetPath() const { return assetPath_; }

private:
    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
           std::string assetPath);

    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
    std::string assetPath_;
};

/// Sprite fields in scene files are asset paths ("pictures/quest.png") or null; dumps write the
/// path (or the rectangle of a sprite made by code); clones share the sprite.
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
    static Json Save(const std::shared_ptr<Sprite>& s);
    static void Load(std::shared_ptr<Sprite>& s, const Json& j, LoadContext& c);
    static void Copy(std::shared_ptr<Sprite>& d, const std::shared_ptr<Sprite>& s, const RefRemap*) { d = s; }
};

}  // namespace sq
