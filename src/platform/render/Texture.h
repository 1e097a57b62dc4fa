#pragma once
#include "platform/render/GlGeneration.h"

#include <GLES3/gl3.h>

namespace sq {

// Pixel layouts a texture can hold; 8 bits per channel.
enum class TextureFormat { R8, RGB8, RGBA8 };

// How a texture is sampled between texels.
enum class TextureFilter { Linear, Nearest };

// Sampling and storage options.
struct TextureSettings {
    TextureFilter filter = TextureFilter::Linear;  // magnification and minification
    bool mipmaps = false;                          // build a mip chain (smooth when minified)
    bool repeat = false;                           // wrap uvs instead of clamping to the edge
};

// A 2D texture on the GPU with immutable storage. Pixel rows are given bottom row first
// (row 0 = v 0), tightly packed. Throws std::invalid_argument on bad sizes or regions.
class Texture {
public:
    /// The GL context count these names were made under (see GlGeneration).
    uint64_t generation() const { return generation_; }
    // `pixels` may be null to leave the contents undefined (for render targets and atlases).
    Texture(int width, int height, TextureFormat format, const void* pixels,
            const TextureSettings& settings = {});
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Replaces a region with tightly packed pixels of this texture's format; mips are rebuilt.
    void Update(int x, int y, int width, int height, const void* pixels);
    // Binds to texture unit `unit`.
    void Bind(int unit) const;

    // GL texture object.
    GLuint Id() const { return id_; }
    // Size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Pixel layout given at construction.
    TextureFormat Format() const { return format_; }
    // True when made with a mip chain.
    bool HasMipmaps() const { return mipmaps_; }
    // Bytes per pixel of a format (1, 3 or 4).
    static int Channels(TextureFormat format);

private:
    void Release();

    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA8;
    bool mipmaps_ = false;
    uint64_t generation_ = GlGeneration();  // the context these names belong to
};

}  // namespace sq
