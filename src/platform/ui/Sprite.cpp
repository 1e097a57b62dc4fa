#include "platform/ui/Sprite.h"

#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/assets/AssetError.h"
#include "platform/assets/ImageData.h"
#include "platform/core/FieldJson.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/UiAssets.h"

namespace sq {
namespace {

// Loaded pictures by asset path. Weak, so a picture nobody shows any more frees its texture,
// while every widget showing the same file shares one copy.
struct SpriteCache {
    // The UiAssets generation the entries belong to.
    uint64_t generation = 0;
    std::unordered_map<std::string, std::weak_ptr<Sprite>> byPath;
};

// Compares generations on each call, so no one has to tell the cache about a new root. Sprites
// still held by widgets live on after the clear; only the next Load of their path reads the file
// again.
SpriteCache& Cache() {
    static SpriteCache cache;
    if (cache.generation != UiAssets::generation()) {
        cache.byPath.clear();
        cache.generation = UiAssets::generation();
    }
    return cache;
}

}  // namespace

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
               std::string assetPath)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit),
      assetPath_(std::move(assetPath)) {}

Sprite::~Sprite() = default;

// Checks everything before building, because the constructor itself checks nothing and uv()
// divides by the texture size.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) throw std::invalid_argument("Sprite::Create: the texture is null");
    // The far edges may touch the texture's border: in a 64 pixel wide texture, x 32 with width 32
    // passes (64 <= 64) and x 33 does not. A NaN fails these comparisons and so is refused too.
    const bool inside = rect.width > 0.f && rect.height > 0.f && rect.x >= 0.f && rect.y >= 0.f &&
                        rect.x + rect.width <= static_cast<float>(texture->width()) &&
                        rect.y + rect.height <= static_cast<float>(texture->height());
    if (!inside) {
        throw std::invalid_argument("Sprite::Create: the rectangle (" + std::to_string(rect.x) + ", " +
                                    std::to_string(rect.y) + ", " + std::to_string(rect.width) + ", " +
                                    std::to_string(rect.height) + ") must be non-empty and inside the " +
                                    std::to_string(texture->width()) + "x" +
                                    std::to_string(texture->height()) + " texture");
    }
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!(pixelsPerUnit > 0.f)) {
        throw std::invalid_argument("Sprite::Create: pixelsPerUnit must be above 0");
    }
    // The constructor is private, out of make_shared's reach, hence the plain new. The empty path
    // marks a sprite made by code.
    return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit, {}));
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view assetPath) {
    const AssetRoot* root = UiAssets::root();
    if (!root) {
        throw AssetError(assetPath, "the UI has no asset root to load pictures from (the app calls "
                                    "UiAssets::SetRoot before loading the scene)");
    }
    SpriteCache& cache = Cache();
    const std::string key(assetPath);
    if (auto found = cache.byPath.find(key); found != cache.byPath.end()) {
        if (std::shared_ptr<Sprite> alive = found->second.lock()) return alive;
    }
    std::shared_ptr<Texture2D> texture;
    if (UiAssets::decodePictures()) {
        ImageData image = ImageData::Load(*root, assetPath);
        // Files store the top row first; our textures keep the bottom row first.
        image.FlipVertically();
        // Mipmaps, because pictures are mostly shown smaller than their files (thumbnails, icons).
        texture = std::make_shared<Texture2D>(image.Width(), image.Height(), PixelFormat::RGBA8, true);
        texture->pixels() = image.Pixels();
        texture->Apply();
    } else {
        // Nothing will draw it: its size is all the game can ask of it.
        const glm::ivec2 size = ImageData::ReadSize(*root, assetPath);
        texture = std::make_shared<Texture2D>(size.x, size.y, PixelFormat::RGBA8, true);
    }
    const Rect rect(0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    std::shared_ptr<Sprite> sprite(new Sprite(std::move(texture), rect, Vec2(0.5f), kDefaultPixelsPerUnit, key));
    cache.byPath[key] = sprite;
    return sprite;
}

// For a 128x64 texture and the rectangle (32, 16, 64, 32) this gives (0.25, 0.25, 0.75, 0.75).
Vec4 Sprite::uv() const {
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    return Vec4(rect_.x / w, rect_.y / h, (rect_.x + rect_.width) / w, (rect_.y + rect_.height) / h);
}

// The object form is for output only, since Load accepts just a string or null.
Json FieldTraits<std::shared_ptr<Sprite>>::Save(const std::shared_ptr<Sprite>& s) {
    if (!s) return nullptr;
    if (!s->assetPath().empty()) return s->assetPath();
    const Rect& r = s->rect();
    return Json{{"rect", Json::array({r.x, r.y, r.width, r.height})},
                {"pixelsPerUnit", s->pixelsPerUnit()}};
}

void FieldTraits<std::shared_ptr<Sprite>>::Load(std::shared_ptr<Sprite>& s, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        s.reset();
        return;
    }
    if (!j.is_string()) throw FieldError(c.path, "a picture's asset path (string) or null");
    try {
        // The field is assigned only after the load succeeds, so a failure leaves its old sprite
        // in place.
        s = Sprite::Load(j.get<std::string>());
    } catch (const AssetError& e) {
        throw FieldError(c.path, std::string("a picture that loads (") + e.what() + ")");
    }
}

}  // namespace sq
